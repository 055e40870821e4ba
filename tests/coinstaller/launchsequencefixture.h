#pragma once

#include <string>
#include <vector>

#include "coinstaller/coinstallerfixture.h"

namespace korvex::test {

// What dunmark-host prints for its calls on a first installation.
extern const std::vector<std::string> kFirstInstallation;

// The host's own lines, without the co-installer's traces between them.
std::vector<std::string> installationCalls(const std::string &output);

// All three programs in the suite folder and the tray application's logon entry.
class LaunchSequence : public CoInstallerFixture {
protected:
    void SetUp() override;

    std::string runKeyWithTrayEntry() const;

    // Checks the whole sequence: what ran, with which words, from which folder, in
    // which order, that nothing but standard input, output and error was handed on,
    // and that the marker came last. Programs started without waiting
    // may record late, so for them only the order of their start is checked.
    void expectWholeSequence(const std::vector<ProgramRecord> &records, bool trayApplication) const;
};

}  // namespace korvex::test
