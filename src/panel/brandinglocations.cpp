#include <QCoreApplication>
#include <QDir>

#include "panel/brandingresources.h"
#include "platform/system/paths.h"

namespace korvex::panel {

// The system's ordinary library search covers the program's folder and the current folder;
// the Windows folder is the second place tried.
QStringList BrandingResources::defaultSearchFolders() {
    return {QCoreApplication::applicationDirPath(), QDir::currentPath(),
            QString::fromStdString(platform::windowsDir())};
}

BrandingResources::BrandingResources() : BrandingResources(defaultSearchFolders()) {}

}  // namespace korvex::panel
