/*
 * Sets up the complete suite for the launch tests and holds the shared check of a full launch.
 * SetUp builds on the base fixture, then installs the three programs and seeds the tray entry.
 * After a run, a test filters the host's output with installationCalls and hands the records to
 * expectWholeSequence, which looks up each run by name and words and compares times, folders and
 * positions.
 */
#include "coinstaller/launchsequencefixture.h"

#include <algorithm>

namespace korvex::test {

namespace {

using Words = std::vector<std::string>;

// The words must match completely, in order. The result points into the given vector, so it is
// valid as long as that vector is unchanged, and it is null when there is no such run.
const ProgramRecord *findRun(const std::vector<ProgramRecord> &records, const std::string &name,
                             const Words &words) {
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto &record) {
        return record.name == name && record.words == words;
    });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

// The order counts: the older platform's test expects this list without its last entry.
const std::vector<std::string> kFirstInstallation = {
    "DIF_INSTALLDEVICE (0x02): 0xE0000226",
    "DIF_INSTALLDEVICE (0x02) post-processing: 0x00000000",
    "DIF_NEWDEVICEWIZARD_FINISHINSTALL (0x1E): 0x00000000",
    "DIF_FINISHINSTALL_ACTION (0x2A): 0x00000000",
};

std::vector<std::string> installationCalls(const std::string &output) {
    std::vector<std::string> calls;
    for (const std::string &line : linesOf(output)) {
        // rfind with position 0 can match at the start alone, which makes it a prefix test.
        if (line.rfind("DIF_", 0) == 0) {
            calls.push_back(line);
        }
    }
    return calls;
}

void LaunchSequence::SetUp() {
    // The base makes the suite folder that installPrograms copies into, so it has to run first.
    CoInstallerFixture::SetUp();
    installPrograms({"korvexService", "sentrel", "velmora"});
    seedHive(runKeyWithTrayEntry());
}

std::string LaunchSequence::runKeyWithTrayEntry() const {
    return std::string("[") + kRunKey + "]\n\"Sentrel\"=\"" + suiteFolder() + "/sentrel\"\n";
}

void LaunchSequence::expectWholeSequence(const std::vector<ProgramRecord> &records,
                                         bool trayApplication) const {
    // Without the tray application five runs remain. Being an ASSERT, this also guards the
    // indexing of records below.
    ASSERT_EQ(records.size(), trayApplication ? 6u : 5u);
    const ProgramRecord *stop = findRun(records, "korvexService", {"stop"});
    const ProgramRecord *install = findRun(records, "korvexService", {"install"});
    const ProgramRecord *start = findRun(records, "korvexService", {"start"});
    const ProgramRecord *tray = findRun(records, "sentrel", {"placeholder"});
    const ProgramRecord *useCustom = findRun(records, "velmora", {"placeholder", "-usecustom"});
    const ProgramRecord *kick = findRun(records, "velmora", {"placeholder", "-kick"});
    ASSERT_TRUE(stop && install && start && useCustom && kick);
    EXPECT_EQ(trayApplication, tray != nullptr);

    EXPECT_EQ(records[0].words, Words{"stop"});
    EXPECT_EQ(records[1].words, Words{"install"});
    EXPECT_GE(install->startedMs - stop->startedMs, 500) << "the pause after stopping";
    EXPECT_GE(start->startedMs, install->startedMs);
    // Both pointers lead into the same vector, so this compares positions: -usecustom must have
    // been recorded before -kick.
    EXPECT_LT(useCustom, kick);
    EXPECT_LE(useCustom->startedMs, kick->startedMs);
    if (tray != nullptr) {
        EXPECT_GE(tray->startedMs, install->startedMs);
        EXPECT_LE(tray->startedMs, kick->startedMs);
    }

    // Only the service is started in the suite folder; the rest run where the
    // installation runs.
    EXPECT_EQ(start->workingFolder, suiteFolder());
    for (const ProgramRecord *other : {stop, install, useCustom, kick, tray}) {
        if (other != nullptr) {
            EXPECT_EQ(other->workingFolder, hostFolder()) << other->name;
        }
    }
    for (const ProgramRecord &record : records) {
        // No program saw the marker when it looked, yet it is set by the end, which is how its
        // late write is shown.
        EXPECT_FALSE(record.appsLaunchedSet) << record.name;
        EXPECT_EQ(record.inheritedDescriptors, 0) << record.name;
    }
    EXPECT_EQ(globalValue("CoInstallAppsLaunched"), 1u);
}

}  // namespace korvex::test
