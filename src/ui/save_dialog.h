// The save dialog of the intermediate file.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QFileDialog;

namespace karuneo::ui {

inline constexpr const char* kSaveDialogTitle = "中間ﾌｧｲﾙの指定";

// Builds the dialog: its title, the filters "中間ﾌｧｲﾙ (*.xml)" and "すべてのﾌｧｲﾙ(*.*)", default
// extension "xml", the documents folder first, and `current` as the name when that file exists.
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& current,
                                            const QString& documentDir);

// Runs the dialog; an empty text when the user did not confirm.
QString AskOutputFile(QWidget* parent, const QString& current, const QString& documentDir);

}  // namespace karuneo::ui
