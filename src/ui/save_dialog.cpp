#include "ui/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace karuneo::ui {

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& current,
                                            const QString& documentDir) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString::fromUtf8(kSaveDialogTitle));
    dialog->setObjectName("saveDialog");
    // Qt's own dialog: the same on every desktop, and one that a test can drive.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The shown names keep their own pattern; the pattern in the last parentheses is the one
    // matched, without regard to letter case.
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setNameFilters(
        {QStringLiteral("中間ﾌｧｲﾙ (*.xml) (*.xml)"), QStringLiteral("すべてのﾌｧｲﾙ(*.*) (*)")});
    dialog->setDefaultSuffix(QStringLiteral("xml"));
    dialog->setDirectory(documentDir);
    if (!current.isEmpty() && QFileInfo(current).isFile()) {
        dialog->setDirectory(QFileInfo(current).absolutePath());
        dialog->selectFile(QFileInfo(current).fileName());
    }
    return dialog;
}

QString AskOutputFile(QWidget* parent, const QString& current, const QString& documentDir) {
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(parent, current, documentDir);
    QString chosen;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().first();
    return chosen;
}

}  // namespace karuneo::ui
