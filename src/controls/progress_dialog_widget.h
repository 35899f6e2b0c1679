// TxAnimeProgressDialog: the modeless waiting window with an animation, a caption and one line of
// text, shown over its owner while the owner is disabled.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>

class QLabel;
class QMovie;
class QPushButton;

namespace karuneo::controls {

class TxAnimeProgressDialog : public QObject {
    Q_OBJECT
public:
    explicit TxAnimeProgressDialog(QObject* parent = nullptr);
    ~TxAnimeProgressDialog() override;

    void SetCaption(const QString& caption);
    // Repaints at once.
    void SetInfoLabel(const QString& text);
    // A file that does not exist clears it.
    void SetAviFile(const QString& file);
    const QString& AviFile() const { return aviFile_; }
    // Takes effect at the next Show.
    void SetCancelBtnShow(bool show) { cancelBtnShow_ = show; }
    void SetAnimeActive(bool active);
    bool CancelPressed() const { return cancelPressed_; }

    // Builds and shows the window centred over `owner`, disables the owner and starts the
    // animation; returns after a short pause so that the window has painted.
    void Show(QWidget* owner);
    // Enables the owner again and destroys the window; harmless when nothing is shown.
    void Close();
    // The window, while shown.
    QDialog* Handle() const { return dialog_.get(); }

Q_SIGNALS:
    // The user asked the window to close (Escape, the window manager's close).
    void CloseRequested();

private:
    QString caption_, info_, aviFile_;
    bool cancelBtnShow_ = true;
    bool cancelPressed_ = false;
    std::unique_ptr<QDialog> dialog_;  // no parent: this object owns it
    QPointer<QWidget> owner_;
    QLabel* label_ = nullptr;
    QMovie* movie_ = nullptr;
};

}  // namespace karuneo::controls
