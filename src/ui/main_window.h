// The main window of the link wizard: the pages of the Designer file, the three buttons below
// them, and the wiring of both to the wizard logic, which holds every rule.
#pragma once

#include <QMap>
#include <QPoint>
#include <QWidget>
#include <memory>

#include "shell/link_wizard.h"

namespace Ui {
class LinkMainWindow;
}

namespace karuneo::controls {
class TxKikanPanel16;
}

namespace karuneo::ui {

class TQtWorkRunner;

class TLinkMainWindow : public QWidget {
    Q_OBJECT
public:
    TLinkMainWindow(shell::TLinkWizard& wizard, TQtWorkRunner* runner, QWidget* parent = nullptr);
    ~TLinkMainWindow() override;

    // The client area at 96 dpi.
    static constexpr int kClientWidth = 677;
    static constexpr int kClientHeight = 439;

    // A data set named on the command line: connected as a choice from the selection dialog.
    void Preselect(const QString& folder);
    // Shows the wizard's state on every page.
    void ShowState();

    Ui::LinkMainWindow& Form() { return *ui_; }
    controls::TxKikanPanel16& KikanPanel() { return *kikan_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void next();
    void back();
    void cancel();
    void chooseData();
    void browse();
    void takeChoices();
    void apply(const shell::TWizardAction& action);
    QPoint placeOf(shell::TGroupPlace place) const;

    shell::TLinkWizard& wizard_;
    TQtWorkRunner* runner_;
    std::unique_ptr<Ui::LinkMainWindow> ui_;
    controls::TxKikanPanel16* kikan_ = nullptr;
    QMap<int, QPoint> places_;
    bool closing_ = false;
};

}  // namespace karuneo::ui
