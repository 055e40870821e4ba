/*
 * Gives the device commands one common signature, so that a table can hold them as plain function
 * pointers and the dispatcher can call whichever one was named. A call passes the shared context,
 * the program name for error messages, the machine name (empty when none was given) and the words
 * after the command. The returned int is a code from devmgmt/exitcodes.h, and the dispatcher acts
 * on it: wrong use brings a message, a needed restart may be carried out.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/devicetree/devicetree.h"

namespace korvex::devmgmt {

// What every command works on: the device tree and where it writes.
struct CommandContext {
    // Held by reference, so the tree must outlive the context.
    platform::DeviceTree &tree;
    std::FILE *out;
    std::FILE *err;
};

using CommandHandler = int (*)(CommandContext &context, const std::string &programName,
                               const std::string &machineName,
                               const std::vector<std::string> &arguments);

int cmdRemove(CommandContext &context, const std::string &programName,
              const std::string &machineName, const std::vector<std::string> &templates);
int cmdRescan(CommandContext &context, const std::string &programName,
              const std::string &machineName, const std::vector<std::string> &arguments);
int cmdFind(CommandContext &context, const std::string &programName, const std::string &machineName,
            const std::vector<std::string> &templates);
int cmdFindAll(CommandContext &context, const std::string &programName,
               const std::string &machineName, const std::vector<std::string> &templates);
int cmdHwIds(CommandContext &context, const std::string &programName,
             const std::string &machineName, const std::vector<std::string> &templates);
int cmdStatus(CommandContext &context, const std::string &programName,
              const std::string &machineName, const std::vector<std::string> &templates);
// The dispatcher adds no "wrong use" message when this handler returns kUsage.
int cmdHelp(CommandContext &context, const std::string &programName, const std::string &machineName,
            const std::vector<std::string> &arguments);
// The commands that have no counterpart on this system.
int cmdUnsupported(CommandContext &context, const std::string &programName,
                   const std::string &machineName, const std::vector<std::string> &arguments);

// Writes "program: text" to the error stream (just the text without a program name).
void reportError(const CommandContext &context, const std::string &programName,
                 const std::string &text);

}  // namespace korvex::devmgmt
