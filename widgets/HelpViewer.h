// The help viewer: a window of our own showing the help pages of the program's resources.
#pragma once
#include "platform/Services.h"

#include <QChar>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QKeyEvent;
class QPushButton;
class QTextBrowser;
class QTextDocument;

// The invisible character that holds a word of the help pages on one line.
inline constexpr QChar kWordJoiner{0x2060};
// Puts word joiners where the program's line breaking never breaks, so that Qt's layout of
// the document keeps to it.
void joinWords(QTextDocument* document);
// Sizes the texts that the pages' style sheet gives in pixels at scale `s`.
void scaleSizes(QTextDocument* document, double s);
// Puts the viewer beside `window` where the screen has room, never over its menu bar.
void placeBeside(QWidget* viewer, const QWidget* window);

// A non-modal window that shows the pages under ":/res/help". It follows links between those
// pages only: nothing is fetched from the network and no outside browser is started.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Its size when it first opens at scale 1.
    static constexpr QSize kSize{640, 560};
    // Shows its text and buttons at scale `s`.
    void setScale(double s);
    double scale() const { return scale_; }

    // Opens the help file `file` at its contents (HELP_INDEX), or the viewer's own
    // instructions (HELP_HELPONHELP); shows the window and brings it to the front.
    void showHelp(const QString& file, int command);

    static QUrl contentsUrl();
    static QUrl instructionsUrl();
    // The page a link leads to, or an empty URL for one that leaves the help pages.
    static QUrl resolveLink(const QUrl& base, const QUrl& link);

    QTextBrowser* browser() const { return browser_; }
    QUrl source() const;
    QPushButton* contentsButton() const { return home_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }
    QPushButton* instructionsButton() const { return howto_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow(const QUrl& link);
    void open(const QUrl& page);
    void showMissing(const QString& file);
    void setPageFont(double s);

    QTextBrowser* browser_ = nullptr;
    QPushButton* home_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* howto_ = nullptr;
    QPushButton* close_ = nullptr;
    double scale_ = 1.0;
};

class HelpViewerService : public HelpService {
public:
    ~HelpViewerService() override;
    // One viewer serves every request; it belongs to the owner's window and goes with it.
    void help(QWidget* owner, const QString& file, int command, uint32_t data) override;
    HelpViewer* viewer() const { return viewer_; }

private:
    QPointer<HelpViewer> viewer_;
};
