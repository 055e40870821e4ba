#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "config/optiondatastructure.h"
#include "config/optionfilehandle.h"
#include "config/optionfilewriter.h"

namespace {

// Each test gets its own temp folder, which holds its instance lock, so runs in
// parallel do not meet each other's instances.
class VelmoraProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("TMPDIR", folder_.path());
        environment_.insert("KORVEX_REGISTRY", folder_.filePath("registry.reg"));
        environment_.insert("KORVEX_RUNTIME_DIR", folder_.filePath("run"));
        environment_.insert("KORVEX_MESSAGES_TO_STDERR", "1");
        // An installed suite ships a start-up script; without one, or without its
        // configuration handlers, the scripting host reports on standard output.
        QFile script(folder_.filePath("default.lua"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("function getNumConfigurationsHandler() return 0 end\n");
        environment_.insert("KORVEX_INSTANCE_LOCK", folder_.filePath("instance.lock"));
    }

    void TearDown() override {
        // Closing its input lets a holder release the segment; none is left behind.
        for (QProcess *holder : holders_) {
            holder->closeWriteChannel();
            // For a holder that has already ended, waitForFinished returns false at once and kill
            // has no effect, so the busy and the killed ones are deleted without a delay.
            if (!holder->waitForFinished(10000)) {
                holder->kill();
                holder->waitForFinished(10000);
            }
            delete holder;
        }
    }

    // Starts a holder and waits for the line it prints: "held" or "busy".
    QString startHolder(QProcess *&holder) {
        holder = new QProcess;
        // Registered before the start, so TearDown deletes the object even when the process never
        // comes up.
        holders_.push_back(holder);
        holder->setProcessEnvironment(environment_);
        holder->start(QStringLiteral(KORVEX_INSTANCE_HOLDER), {});
        if (!holder->waitForStarted(10000)) {
            return QStringLiteral("not started");
        }
        // Output may arrive in pieces, so the loop waits until a whole line is there. It also ends
        // when the holder exits or stays silent for 20 seconds; the result is then not a complete
        // answer and the caller's comparison fails.
        while (!holder->canReadLine() && holder->waitForReadyRead(20000)) {
        }
        return QString::fromLatin1(holder->readLine()).trimmed();
    }

    struct Finished {
        // Stays -1 when the program crashed, was killed here or never started, so a check for 0 or
        // 1 also proves that it ended by itself.
        int exitCode = -1;
        QString output;
        QString errors;
        // Still running when the time given was up: the control panel was open.
        bool stayedOpen = false;
    };

    Finished runVelmora(const QStringList &arguments, int openFor = 60000) {
        QProcess velmora;
        velmora.setProcessEnvironment(environment_);
        velmora.setWorkingDirectory(folder_.path());
        if (through_.isEmpty()) {
            velmora.start(QStringLiteral(KORVEX_VELMORA), arguments);
        } else {
            velmora.start(
                through_.front(),
                through_.mid(1) + QStringList{QStringLiteral(KORVEX_VELMORA)} + arguments);
        }
        Finished finished;
        if (velmora.waitForFinished(openFor)) {
            if (velmora.exitStatus() == QProcess::NormalExit) {
                finished.exitCode = velmora.exitCode();
            }
        } else {
            finished.stayedOpen = velmora.state() == QProcess::Running;
            velmora.kill();
            velmora.waitForFinished(10000);
        }
        finished.output = QString::fromLocal8Bit(velmora.readAllStandardOutput());
        finished.errors = QString::fromLocal8Bit(velmora.readAllStandardError());
        return finished;
    }

    // default.qwc in the working folder, where the device model looks first.
    bool writeConfiguration(const std::string &commandLine, bool force) {
        auto file = korvex::config::OptionFileHandle::openForWriting(
            folder_.filePath("default.qwc").toStdString());
        // Each step runs only if the one before succeeded, and the file counts as written only
        // once it has been closed. The force flag is an entry below the command line entry, as the
        // longer path shows.
        return file != nullptr &&
               korvex::config::writeOptionFileStart(
                   *file, korvex::config::OptionFileHeader{{0, 0, 0}, {'0', '0', '1'}}, "ROOT",
                   korvex::config::OPTION_DATA_STRUCTURE()) &&
               korvex::config::writeOptionFileEntry(*file, "control panel\\command line",
                                                    korvex::config::ODS_String(commandLine)) &&
               korvex::config::writeOptionFileEntry(*file, "control panel\\command line\\force",
                                                    korvex::config::ODS_Bool(force ? 1 : 0)) &&
               // A calibration run nobody touches ends after one second.
               korvex::config::writeOptionFileEntry(
                   *file, "control panel\\config\\base\\pane\\calibration\\TimeIn",
                   korvex::config::ODS_DWord(1)) &&
               file->close();
    }

    QTemporaryDir folder_;
    QProcessEnvironment environment_;
    std::vector<QProcess *> holders_;
    // A program (and its words) that runs velmora for us, such as one that changes user.
    QStringList through_;
};

TEST_F(VelmoraProcesses, LiveInstanceEndsTheSecondWithCodeZeroAndAWarning) {
    QProcess *holder = nullptr;
    ASSERT_EQ(startHolder(holder), "held");

    // On its own, -v 2 would open the control panel and stay there. A run that missed the holder
    // would be killed after 60 seconds and report -1 instead of 0.
    const Finished second = runVelmora({QStringLiteral("-v"), QStringLiteral("2")});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.errors.contains("Can't start more than one instance of the application."))
        << second.errors.toStdString();
    EXPECT_FALSE(second.errors.contains("control panel")) << "the second run must stop at once";
    EXPECT_EQ(holder->state(), QProcess::Running);

    // The refused run must not have released or taken over the lock, so another holder still finds
    // it busy.
    QProcess *third = nullptr;
    EXPECT_EQ(startHolder(third), "busy");
}

// SIGKILL gives the holder no chance to clean up. Each round after the first has to take over from
// the one just killed, and the last start makes it ten takeovers in all.
TEST_F(VelmoraProcesses, KilledInstanceDoesNotBlockTheNextStart) {
    // The next start follows at once: a killed owner's segment still shows an attachment
    // for a while after it was reaped.
    for (int round = 0; round < 10; ++round) {
        QProcess *first = nullptr;
        ASSERT_EQ(startHolder(first), "held") << "round " << round;
        ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
        ASSERT_TRUE(first->waitForFinished(10000));
        // Confirms that the signal ended the holder; a normal exit could have released the lock
        // and would prove nothing.
        ASSERT_EQ(first->exitStatus(), QProcess::CrashExit);
    }
    QProcess *next = nullptr;
    EXPECT_EQ(startHolder(next), "held");
}

// Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody does
// here. A blocked start would be killed when the time is up and return -1, while -v 0 otherwise
// ends by itself.
TEST_F(VelmoraProcesses, AFifoForTheConfigurationOrTheHiveDoesNotHangTheStart) {
    for (const char *name : {"default.qwc", "registry.reg"}) {
        ASSERT_EQ(::mkfifo(folder_.filePath(name).toLocal8Bit().constData(), 0600), 0) << name;
    }
    const Finished run = runVelmora({QStringLiteral("-v"), QStringLiteral("0")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("registry.reg: not a regular file"))
        << run.errors.toStdString();
}

TEST_F(VelmoraProcesses, AnotherTemporaryFolderIsStillTheSameMachine) {
    QProcess *holder = nullptr;
    ASSERT_EQ(startHolder(holder), "held");
    QTemporaryDir otherTemporary;
    // Only processes started from now on see the change, since the holder already has its own
    // environment. The lock path stays the same, and that is what has to count.
    environment_.insert("TMPDIR", otherTemporary.path());
    const Finished second = runVelmora({QStringLiteral("-v"), QStringLiteral("2")});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.errors.contains("Can't start more than one instance of the application."))
        << second.errors.toStdString();
}

TEST_F(VelmoraProcesses, AnUnusableLockIsReportedAsWhatItIs) {
    // The folder named missing is never created, so the lock file can't be opened. Exit code 1
    // sets this failure apart from the 0 of a run that gave way to another instance.
    environment_.insert("KORVEX_INSTANCE_LOCK", folder_.filePath("missing/instance.lock"));
    const Finished run = runVelmora({QStringLiteral("-v"), QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.errors.contains("more than one instance")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("missing/instance.lock: No such file or directory"))
        << run.errors.toStdString();
}

// A desktop user outside the group that may write the hive: -v 1 stores nothing and
// says so on standard error, once, instead of ending as if it had stored.
TEST_F(VelmoraProcesses, AUserWhoMayNotWriteTheHiveIsToldThatNothingIsStored) {
    const QString hive = folder_.filePath("registry.reg");
    const QByteArray text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\CurrentVersion\\Global]\n"
        "\"advancedView\"=dword:00000000\n";
    QFile file(hive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // The user's own files (instance lock, debug log) go to a folder anyone may write.
    const QString shared = folder_.filePath("shared");
    ASSERT_EQ(::mkdir(shared.toLocal8Bit().constData(), 0777), 0);
    ASSERT_EQ(::chmod(shared.toLocal8Bit().constData(), 0777), 0);
    environment_.insert("TMPDIR", shared);
    environment_.insert("KORVEX_INSTANCE_LOCK", shared + "/instance.lock");
    const QByteArray folder = folder_.path().toLocal8Bit();
    if (::geteuid() == 0) {
        // Root may write anything: the run is made as nobody instead.
        ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
        through_ = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    } else {
        ASSERT_EQ(::chmod(hive.toLocal8Bit().constData(), 0444), 0);
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    }
    const Finished run = runVelmora({QStringLiteral("-v"), QStringLiteral("1")});
    ::chmod(folder.constData(), 0700);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors.count("Settings cannot be stored: this user may not write " + hive), 1)
        << run.errors.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);
}

TEST_F(VelmoraProcesses, ConfiguredCommandLineStandsInForMissingArguments) {
    struct Case {
        const char *commandLine;
        bool force;
        QStringList arguments;
        const char *output;  // %1 stands for the program word
        bool controlPanel;   // the run stays in the control panel
        const char *errorsContain;
    };
    // The configured line is used when it is forced and no arguments were given; the run then
    // echoes the program word and each argument on a line of its own. Extra blanks vanish: the
    // second line gives -v, 2 and extra. Without force, or with arguments on the real command
    // line, nothing is echoed and the panel opens.
    const Case cases[] = {
        {"-q 4", true, {}, "%1\n-q\n4\n", false, ""},
        {"  -v   2 extra", true, {}, "%1\n-v\n2\nextra\n", true, "unsupported option: extra"},
        {"-q 4", false, {}, "", true, ""},
        {"-q 4", true, {"-v", "2"}, "", true, ""},
    };
    // A calibration run nobody touches ends within seconds; the control panel stays.
    constexpr int openFor = 8000;
    for (const Case &testCase : cases) {
        ASSERT_TRUE(writeConfiguration(testCase.commandLine, testCase.force));
        const Finished finished = runVelmora(testCase.arguments, openFor);
        EXPECT_EQ(finished.output, QString::fromLatin1(testCase.output).arg(KORVEX_VELMORA))
            << testCase.commandLine;
        EXPECT_EQ(finished.stayedOpen, testCase.controlPanel) << testCase.commandLine;
        // A run that stayed open was killed and keeps the code -1, so only the others are asked
        // for 0.
        if (!testCase.controlPanel) {
            EXPECT_EQ(finished.exitCode, 0) << testCase.commandLine;
        }
        EXPECT_TRUE(finished.errors.contains(testCase.errorsContain))
            << finished.errors.toStdString();
    }
}

}  // namespace

// The messages come in the first language of the user's list that the suite has, English
// (the texts' own language) when that comes first or none is there.
TEST_F(VelmoraProcesses, TheUsersLanguageChoosesTheMessagesLanguage) {
    struct Case {
        const char *lang;
        const char *language;  // the list of languages, empty when not set
        const char *errors;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "", "Unbekannte Option „-x“.\n"},
        {"C", "", "Unknown option `-x'.\n"},
        {"fr_FR.UTF-8", "", "Unknown option `-x'.\n"},
        {"fr_FR.UTF-8", "fr:de", "Unbekannte Option „-x“.\n"},
        {"de_DE.UTF-8", "en:de", "Unknown option `-x'.\n"},
    };
    for (const Case &testCase : cases) {
        environment_.insert("LANG", testCase.lang);
        environment_.remove("LANGUAGE");
        if (*testCase.language != '\0') {
            environment_.insert("LANGUAGE", testCase.language);
        }
        const Finished run = runVelmora({QStringLiteral("-x")});
        EXPECT_EQ(run.exitCode, 1) << testCase.lang;
        EXPECT_TRUE(run.errors.endsWith(QString::fromUtf8(testCase.errors)))
            << testCase.lang << " " << testCase.language << ": " << run.errors.toStdString();
    }
}
