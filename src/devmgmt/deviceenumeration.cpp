/*
 * Turns the words of a device command into a selection of tree nodes and hands each selected node
 * to a callback. The words split into an optional class and templates, the tree is listed once,
 * and the class and presence filters run on that list before any template is compared. When every
 * template is a plain instance ID, the nodes come in the order of the words, otherwise in the
 * order the tree listed them. The callback's result decides whether the walk goes on.
 */
#include "devmgmt/deviceenumeration.h"

#include <strings.h>

#include <algorithm>

#include "devmgmt/devicetemplate.h"
#include "devmgmt/exitcodes.h"

namespace korvex::devmgmt {

namespace {

bool sameName(const std::string &first, const std::string &second) {
    return ::strcasecmp(first.c_str(), second.c_str()) == 0;
}

bool anyMatches(const std::vector<std::string> &ids, const DeviceTemplate &deviceTemplate) {
    return std::any_of(ids.begin(), ids.end(),
                       [&](const std::string &id) { return matchesTemplate(id, deviceTemplate); });
}

bool matchesSome(const platform::DeviceNode &node, const std::vector<DeviceTemplate> &templates) {
    return std::any_of(templates.begin(), templates.end(), [&](const DeviceTemplate &candidate) {
        if (candidate.instanceId) {
            return matchesTemplate(node.instanceId, candidate);
        }
        // A node without hardware and compatible IDs fails here even for "**"; the exact word "*"
        // still selects it, because enumerateDevices then skips this test.
        return anyMatches(node.hardwareIds, candidate) || anyMatches(node.compatibleIds, candidate);
    });
}

// Without a search each instance ID is opened by itself, in the order given; an
// ID that names no node adds nothing.
std::vector<platform::DeviceNode> openedByInstanceId(const std::vector<platform::DeviceNode> &nodes,
                                                     const std::vector<DeviceTemplate> &templates) {
    std::vector<platform::DeviceNode> opened;
    for (const DeviceTemplate &deviceTemplate : templates) {
        for (const platform::DeviceNode &node : nodes) {
            // Keeps the step from running twice on one node when an ID is given twice, as in "@A"
            // and "@a".
            const bool already =
                std::any_of(opened.begin(), opened.end(), [&](const platform::DeviceNode &known) {
                    return sameName(known.instanceId, node.instanceId);
                });
            if (!already && sameName(node.instanceId, deviceTemplate.text)) {
                opened.push_back(node);
            }
        }
    }
    return opened;
}

}  // namespace

int enumerateDevices(platform::DeviceTree &tree, EnumerationFlags flags,
                     std::vector<std::string> words, const DeviceStep &step, std::string &error) {
    std::string setupClass;
    // Only the first word can name a class, and a lone "=" stays a template. "=net" gives the
    // class "net" and leaves the list, so it is never compared with an ID.
    if (!words.empty() && words.front().size() > 1 && words.front().front() == '=') {
        setupClass = words.front().substr(1);
        words.erase(words.begin());
    }
    const bool everyDevice = std::find(words.begin(), words.end(), "*") != words.end();
    std::vector<DeviceTemplate> templates;
    for (const std::string &word : words) {
        templates.push_back(makeDeviceTemplate(word));
    }
    // False for an empty list too: "=net" alone has no template, takes the instance ID path and
    // selects nothing, so a caller that wants the whole class must add "*".
    const bool search =
        std::any_of(templates.begin(), templates.end(), [](const DeviceTemplate &candidate) {
            return !candidate.instanceId || candidate.wildcard != std::string::npos;
        });

    std::vector<platform::DeviceNode> nodes;
    // The list is complete before the first step runs, so a step may remove nodes from the tree
    // without disturbing the loop below.
    if (!tree.listNodes(nodes, error)) {
        return exit_code::kFailed;
    }
    // A class that no node belongs to selects nothing, as an unknown class does.
    const auto outsideSelection = [&](const platform::DeviceNode &node) {
        return (!setupClass.empty() && !sameName(node.setupClass, setupClass)) ||
               (flags.presentOnly && !node.present);
    };
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), outsideSelection), nodes.end());
    if (!search && !everyDevice) {
        nodes = openedByInstanceId(nodes, templates);
    }
    for (const platform::DeviceNode &node : nodes) {
        if (!search || everyDevice || matchesSome(node, templates)) {
            const int result = step(node);
            if (result != exit_code::kDone) {
                return result;
            }
        }
    }
    return exit_code::kDone;
}

}  // namespace korvex::devmgmt
