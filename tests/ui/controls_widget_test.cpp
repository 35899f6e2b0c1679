// The Qt widgets of the shared controls: the period strip driven by the mouse, the progress
// window with and without its animation, and the message boxes shown for the worker thread.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <atomic>
#include <thread>

#include "controls/kikan_panel16_widget.h"
#include "controls/progress_dialog_widget.h"
#include "support/temp_dir.h"
#include "ui/qt_messages.h"
#include "ui/qt_runner.h"
#include "ui/save_dialog.h"
#include "ui_helpers.h"

namespace karuneo::ui {
namespace {

using test::WaitFor;

// Drives the panel with synthetic input. A press on cell 2, a move with the left button held to
// cell 6, and a release there must select cells 2 through 6. It must also emit MouseReleased
// exactly once and paint the selected cells in BackColor.
TEST(KikanPanelWidget, DragSelectsAndPaintsTheRange) {
    controls::TKikanPanel16State state(EncodeDateOrZero(2025, 1, 1));
    state.SetKikan(99, EncodeDateOrZero(2025, 4, 1), EncodeDateOrZero(2026, 3, 31),
                   EncodeDateOrZero(2025, 4, 1));
    controls::TxKikanPanel16 panel(state);
    panel.resize(242, 22);
    panel.show();
    QSignalSpy released(&panel, &controls::TxKikanPanel16::MouseReleased);
    // Cell positions come from the same layout function at the panel's width of 242. So centre(i)
    // lands in the middle of cell i, at half the strip's height of 22.
    const auto cells = controls::TKikanPanel16State::CellLayout(242);
    auto centre = [&](int i) { return QPoint(cells[i].first + cells[i].second / 2, 11); };
    EXPECT_EQ(panel.CellAt(centre(5)), 5);
    QTest::mousePress(&panel, Qt::LeftButton, {}, centre(2));
    // QTest has no move with a button held, so this event is built by hand with LeftButton in its
    // buttons mask. Without that, the panel would see a plain hover.
    QMouseEvent move(QEvent::MouseMove, centre(6), panel.mapToGlobal(centre(6)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&panel, &move);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, centre(6));
    EXPECT_EQ(state.Stno(), 2);
    EXPECT_EQ(state.Edno(), 6);
    EXPECT_EQ(released.count(), 1);
    const QImage image = panel.grab().toImage();
    // Cell 4 lies inside the selected range 2..6 and cell 9 lies outside it. Each sample is taken
    // 2 pixels into its cell.
    EXPECT_EQ(image.pixelColor(cells[4].first + 2, 4), panel.BackColor) << "a selected cell is navy";
    EXPECT_NE(image.pixelColor(cells[9].first + 2, 4), panel.BackColor);
    // Shift+Right moves the end of the range by one cell, from 6 to 7, and leaves the start at 2.
    QTest::keyClick(&panel, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(state.Edno(), 7);
}

// A one-frame GIF.
const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04,
                              0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                              0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// The first SetAviFile names a file that does not exist yet. It leaves AviFile empty, and Show
// then hides the animation label. After the file is written, the same call takes the path and the
// label shows a valid movie. Show disables the owner, and Close enables it again.
TEST(ProgressDialog, ShowsOverItsDisabledOwnerWithTheAnimationOnlyWhenItExists) {
    test::TempDir dir;
    const QString gif = QString::fromStdString((dir.path() / "progress.gif").string());
    QWidget owner;
    owner.resize(677, 439);
    owner.show();
    controls::TxAnimeProgressDialog progress;
    progress.SetCaption("接続中");
    progress.SetInfoLabel("会計データに接続中です…");
    progress.SetCancelBtnShow(false);

    progress.SetAviFile(gif);  // not there yet
    EXPECT_TRUE(progress.AviFile().isEmpty());
    progress.Show(&owner);
    ASSERT_NE(progress.Handle(), nullptr);
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_EQ(progress.Handle()->windowTitle(), "接続中");
    EXPECT_EQ(progress.Handle()->findChild<QLabel*>("infoLabel")->text(), "会計データに接続中です…");
    EXPECT_FALSE(progress.Handle()->findChild<QLabel*>("animation")->isVisible());
    EXPECT_EQ(progress.Handle()->findChild<QPushButton*>("cancelButton"), nullptr);
    progress.Close();
    EXPECT_TRUE(owner.isEnabled());
    progress.Close();  // a second close does nothing harmful
    EXPECT_TRUE(owner.isEnabled());

    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    file.close();
    // The path is set again after writing, because the earlier call with the missing file did not
    // keep it.
    progress.SetAviFile(gif);
    progress.SetCancelBtnShow(true);
    progress.Show(&owner);
    auto* anime = progress.Handle()->findChild<QLabel*>("animation");
    EXPECT_TRUE(anime->isVisible());
    ASSERT_NE(anime->movie(), nullptr);
    EXPECT_TRUE(anime->movie()->isValid());
    QPushButton* cancel = progress.Handle()->findChild<QPushButton*>("cancelButton");
    ASSERT_NE(cancel, nullptr);
    // The click only records CancelPressed for the caller to poll. The window is closed explicitly
    // afterwards.
    cancel->click();
    EXPECT_TRUE(progress.CancelPressed());
    progress.Close();
}

// Run keeps the event loop turning while the work runs, which is why the timer can fire during it.
// The timer closes the progress window the way a window manager would. The work must see that stop
// request before Run returns and enables the owner again.
TEST(WorkRunner, AStopAskedByTheProgressWindowReachesTheWorkBeforeItCloses) {
    QWidget owner;
    owner.show();
    TQtWorkRunner runner(QString{});
    runner.SetOwner(&owner);
    TStopToken stop;
    bool stoppedInWork = false;
    bool ownerDisabledDuringRun = false;
    // Once the window shows, its close request is made as the window manager would.
    QTimer::singleShot(100, [&] {
        // The owner's state is read inside the timer, because it is disabled only while Run is
        // active.
        ownerDisabledDuringRun = !owner.isEnabled();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "progressDialog") w->close();
    });
    runner.Run({"連動データの作成中", "連動データの作成中です…"}, stop, [&] {
        // Polls the token every 10 ms for at most 500 × 10 ms = 5 s. A stop that never arrives
        // makes stoppedInWork false instead of hanging the test.
        for (int i = 0; i < 500 && !stop.StopRequested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stoppedInWork = stop.StopRequested();
    });
    EXPECT_TRUE(stoppedInWork);
    EXPECT_TRUE(ownerDisabledDuringRun);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_FALSE(runner.Running());
}

// Each case calls show from a worker thread, while the test thread runs the event loop. A timer
// finds the visible box, records its icon, text and button labels, and clicks the button whose
// label is last in the case.
TEST(QtMessages, ABoxForTheWorkerThreadHasItsIconButtonsAndLines) {
    TQtMessages messages;
    struct Case {
        data::DialogType type;
        data::Buttons buttons;
        QMessageBox::Icon icon;
        QStringList texts;
        data::Answer answer;  // given by clicking the button of the last text
    } cases[] = {
        {data::DialogType::Warning,
         data::Buttons::OkCancel,
         QMessageBox::Warning,
         {"OK", "キャンセル"},
         data::Answer::Cancel},
        {data::DialogType::Information,
         data::Buttons::YesNo,
         QMessageBox::Information,
         {"はい(&Y)", "いいえ(&N)"},
         data::Answer::No},
        {data::DialogType::Error, data::Buttons::Ok, QMessageBox::Critical, {"OK"}, data::Answer::Ok},
        {data::DialogType::Confirmation,
         data::Buttons::OkCancel,
         QMessageBox::Question,
         {"OK", "キャンセル"},
         data::Answer::Cancel},
    };
    for (const Case& c : cases) {
        data::Answer answer = data::Answer::Yes;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            // The text uses CR line ends, including a trailing one. The box must show them as LF,
            // with the final one dropped.
            answer = messages.show(c.type, "一行目\r二行目\r", c.buttons);
            done = true;
        });
        // The box runs its own loop on the window thread: it is read and answered from a timer.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        QStringList shown;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QMessageBox* box = test::VisibleMessageBox();
            if (!box) return;
            // Stopping the timer before clicking keeps a later tick from acting on the same box
            // while it closes.
            poll.stop();
            icon = box->icon();
            text = box->text();
            for (QAbstractButton* b : box->buttons()) shown << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == c.texts.last()) b->click();
        });
        poll.start();
        // WaitFor turns the event loop so the polling timer can fire. join is called only after
        // done, because the box needs that loop to return.
        ASSERT_TRUE(WaitFor([&] { return done.load(); }));
        worker.join();
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(text, "一行目\n二行目");
        for (const QString& t : c.texts) EXPECT_TRUE(shown.contains(t)) << t.toStdString();
        // Checking the count as well as contains rules out extra buttons beyond the expected
        // labels.
        EXPECT_EQ(shown.size(), c.texts.size());
        EXPECT_EQ(answer, c.answer);
    }
}

// With an empty file name, the dialog opens in the given folder as a save dialog, with an XML
// filter, an all-files filter and "xml" as the default suffix.
TEST(SaveDialog, TitleFiltersExtensionAndFolder) {
    test::TempDir dir;
    const QString docs = QString::fromStdString(dir.path().string());
    std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(nullptr, "", docs);
    EXPECT_EQ(dialog->windowTitle(), "中間ﾌｧｲﾙの指定");
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"中間ﾌｧｲﾙ (*.xml) (*.xml)", "すべてのﾌｧｲﾙ(*.*) (*)"}));
    EXPECT_EQ(dialog->defaultSuffix(), "xml");
    EXPECT_EQ(dialog->directory().absolutePath(), docs);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);

    // A file that exists is offered again; a name that does not is not.
    QFile existing(docs + "/old.XML");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // An existing file passed with an upper-case extension is preselected exactly as given.
    dialog = MakeSaveDialog(nullptr, docs + "/old.XML", docs);
    dialog->show();
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_EQ(dialog->selectedFiles().first(), docs + "/old.XML");
    dialog = MakeSaveDialog(nullptr, docs + "/none.xml", docs);
    dialog->show();
    // A missing file may leave nothing selected or select some other entry. Either passes, as long
    // as none.xml itself is not offered.
    EXPECT_TRUE(dialog->selectedFiles().isEmpty() || !dialog->selectedFiles().first().endsWith("none.xml"));
}

}  // namespace
}  // namespace karuneo::ui
