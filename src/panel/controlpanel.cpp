#include "panel/controlpanel.h"

#include <QLayout>

namespace korvex::panel {

std::unique_ptr<TabDialog> openControlPanel(model::QWDriverInterface &model) {
    auto dialog = std::make_unique<TabDialog>(nullptr, &model);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                           Qt::WindowCloseButtonHint);
    // The dialog takes the size of its pages and cannot be resized.
    dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog->show();
    return dialog;
}

}  // namespace korvex::panel
