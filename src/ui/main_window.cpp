/*
 * Shows a TLinkWizard as a fixed-size dialog window and turns clicks into calls on the wizard.
 * Each handler follows the same order. takeChoices first copies the radio buttons, the check box
 * and the output path into the wizard. The wizard call then runs, and ShowState redraws every
 * page, label and group from the wizard's state. The four option groups can trade places: their
 * Designer positions are recorded once, and ShowState moves each group to the slot the wizard
 * names. Closing is guarded by a running task, and a close the wizard did not start is reported to
 * it.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QVBoxLayout>

#include "controls/kikan_panel16_widget.h"
#include "ui/qt_runner.h"
#include "ui/save_dialog.h"
#include "ui_main_window.h"

namespace karuneo::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The summary lines up its colons in a fixed-pitch font whose Japanese characters are two
// half-width characters wide.
QFont summaryFont() {
    // When this font is missing, the monospace style hint lets Qt pick another fixed-pitch font.
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

}  // namespace

TLinkMainWindow::TLinkMainWindow(shell::TLinkWizard& wizard, TQtWorkRunner* runner, QWidget* parent)
    : QWidget(parent), wizard_(wizard), runner_(runner), ui_(std::make_unique<Ui::LinkMainWindow>()) {
    ui_->setupUi(this);
    // CustomizeWindowHint drops the default decorations, so the window has a title, a system menu
    // and a close button, with no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    // The panel is created as a Qt child of kikanHost, which owns and deletes it. kikan_ is only a
    // view of it.
    kikan_ = new controls::TxKikanPanel16(wizard_.Kikan(), ui_->kikanHost);
    kikan_->setObjectName("kikanPanel");
    auto* layout = new QVBoxLayout(ui_->kikanHost);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kikan_);

    ui_->dataList->header()->resizeSection(0, 150);
    ui_->dataList->header()->resizeSection(1, 261);
    ui_->summaryText->setFont(summaryFont());

    // The slots are the groups' Designer positions, keyed by TGroupPlace. placeOf returns QMap's
    // default QPoint (0,0) for a key that was not recorded here.
    places_[int(shell::TGroupPlace::Period)] = ui_->periodGroup->pos();
    places_[int(shell::TGroupPlace::Tax)] = ui_->taxGroup->pos();
    places_[int(shell::TGroupPlace::Breakdown)] = ui_->breakdownGroup->pos();
    places_[int(shell::TGroupPlace::Income)] = ui_->incomeGroup->pos();

    connect(ui_->nextButton, &QPushButton::clicked, this, &TLinkMainWindow::next);
    connect(ui_->backButton, &QPushButton::clicked, this, &TLinkMainWindow::back);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &TLinkMainWindow::cancel);
    connect(ui_->chooseButton, &QPushButton::clicked, this, &TLinkMainWindow::chooseData);
    connect(ui_->browseButton, &QPushButton::clicked, this, &TLinkMainWindow::browse);
    ShowState();
}

TLinkMainWindow::~TLinkMainWindow() = default;

QPoint TLinkMainWindow::placeOf(shell::TGroupPlace place) const { return places_.value(int(place)); }

void TLinkMainWindow::ShowState() {
    const controls::TxWizardState& pages = wizard_.Pages();
    // Pages are found by object name. When no page has the name the wizard gives, the stack stays
    // on the page it shows.
    if (QWidget* page = ui_->Wizard1->findChild<QWidget*>(q(pages.CurrentPage())))
        ui_->Wizard1->setCurrentWidget(page);
    ui_->nextButton->setText(q(pages.NextCaption()));
    ui_->backButton->setText(q(pages.BackButtonCap));
    ui_->backButton->setVisible(pages.BackVisible());

    const auto intro = wizard_.IntroTexts();
    ui_->introTitle->setText(q(intro[0]));
    ui_->introText->setText(q(intro[1]));

    // The list is rebuilt on every call, so rows from a previous data set never remain.
    ui_->dataList->clear();
    for (const auto& [key, value] : wizard_.DataRows())
        ui_->dataList->addTopLevelItem(new QTreeWidgetItem(QStringList{q(key), q(value)}));

    const shell::TConditionsView& view = wizard_.Conditions();
    ui_->conditionsLabel->setText(q(view.label));
    ui_->conditionsBottomLabel->setText(q(view.bottomLabel));
    ui_->periodGroup->setVisible(view.periodVisible);
    ui_->taxGroup->setVisible(view.taxVisible);
    ui_->taxGroup->setEnabled(view.taxEnabled);
    ui_->taxGroup->move(placeOf(view.taxPlace));
    (view.taxExclusive ? ui_->taxExcluded : ui_->taxIncluded)->setChecked(true);
    ui_->incomeGroup->setVisible(view.incomeVisible);
    ui_->incomeGroup->move(placeOf(view.incomePlace));
    (view.otherIncome ? ui_->otherIncome : ui_->businessIncome)->setChecked(true);
    ui_->breakdownGroup->setVisible(view.breakdownVisible);
    ui_->breakdownGroup->move(placeOf(view.breakdownPlace));
    ui_->breakdownCheck->setText(q(view.breakdownCaption));
    ui_->breakdownCheck->setChecked(view.breakdowns);
    ui_->halfYearNote->setVisible(view.halfYearNoteVisible);
    // The panel was built over the wizard's period object, so a repaint is all it needs to show
    // new values.
    kikan_->update();

    ui_->outputEdit->setText(q(wizard_.OutputText));
    QStringList summary;
    for (const std::string& line : wizard_.Summary()) summary << q(line);
    ui_->summaryText->setPlainText(summary.join(QLatin1Char('\n')));
}

// This must run before each wizard call. Otherwise the wizard decides on stale values, and the
// ShowState that follows overwrites what the user had just changed.
void TLinkMainWindow::takeChoices() {
    shell::TConditionsView& view = wizard_.Conditions();
    view.otherIncome = ui_->otherIncome->isChecked();
    view.breakdowns = ui_->breakdownCheck->isChecked();
    view.taxExclusive = ui_->taxExcluded->isChecked();
    wizard_.OutputText = ui_->outputEdit->text().toStdString();
}

void TLinkMainWindow::apply(const shell::TWizardAction& action) {
    ShowState();
    if (action.focusChooseButton) ui_->chooseButton->setFocus();
    if (action.close) {
        // closing_ is set before close(), so closeEvent can tell a close ordered by the wizard
        // from one made with the title-bar button.
        closing_ = true;
        close();
    }
}

void TLinkMainWindow::next() {
    takeChoices();
    apply(wizard_.Next());
}

void TLinkMainWindow::back() {
    takeChoices();
    wizard_.Back();
    // Back returns no action, so the empty action only redraws.
    apply({});
}

void TLinkMainWindow::cancel() {
    takeChoices();
    apply(wizard_.Cancel());
}

void TLinkMainWindow::chooseData() {
    takeChoices();
    wizard_.ChooseData();
    ShowState();
}

void TLinkMainWindow::Preselect(const QString& folder) {
    takeChoices();
    wizard_.PreselectData(folder.toStdString());
    ShowState();
}

void TLinkMainWindow::browse() {
    const QString chosen = AskOutputFile(this, ui_->outputEdit->text(), q(wizard_.DocumentDir()));
    // An empty result means the dialog was not confirmed, and the path typed so far is kept.
    if (!chosen.isEmpty()) ui_->outputEdit->setText(chosen);
}

void TLinkMainWindow::closeEvent(QCloseEvent* e) {
    if (runner_ && runner_->Running()) {
        // A run is under way: it is asked to stop, and the window stays until it has.
        wizard_.StopRequest().RequestStop();
        // The close is ignored, so the user has to close again once the work has stopped. The
        // window never disappears under a running task.
        e->ignore();
        return;
    }
    // A close from the title bar or the system menu is passed to the wizard's CloseBox once.
    // Accepting it then closes the last window, which ends app.exec() under Qt's default
    // quit-on-last-window rule.
    if (!closing_) wizard_.CloseBox();
    closing_ = true;
    e->accept();
}

}  // namespace karuneo::ui
