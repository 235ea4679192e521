/*
 * Shows the program's help pages, read from its Qt resources, in a window of their own with
 * buttons for moving about. A request enters at the service, which makes the viewer on first use,
 * scales it, places it and then has it pick a page. Buttons and checked links end in the browser's
 * source, and each change of source runs one handler that prepares the new text: words are joined,
 * pixel sizes scaled and the title taken over. The scale must therefore be stored before a page is
 * loaded.
 */
#include "widgets/HelpViewer.h"

#include "widgets/Scale.h"

#include "idioms/Hdc.h"
#include "idioms/Message.h"
#include "core/linebreak.h"

#include <QFileInfo>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

const QString kHelpRoot = QStringLiteral(":/res/help/");

// The help files the viewer knows, by name without folder, and their contents pages.
QUrl contentsOf(const QString& file) {
    // Folder and letter case do not count, so "help/nobarik.hlp" is found too. An unknown name
    // gives an empty URL, which showHelp turns into a notice.
    if (QFileInfo(file).fileName().compare(QLatin1String("NOBARIK.HLP"), Qt::CaseInsensitive) == 0)
        return HelpViewer::contentsUrl();
    return {};
}

// Tab reaches these buttons but a click does not focus them, so after a click the keys still go to
// the page being read.
QPushButton* toolButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_QuitOnClose, false); // never keeps the program running on its own
    setFont(defaultFont());
    setWindowTitle(QStringLiteral("ヘルプ"));

    home_ = toolButton(QStringLiteral("もくじ"), this);
    back_ = toolButton(QStringLiteral("◀ もどる"), this);
    forward_ = toolButton(QStringLiteral("すすむ ▶"), this);
    howto_ = toolButton(QStringLiteral("ヘルプのつかいかた"), this);
    close_ = toolButton(QStringLiteral("とじる"), this);

    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(false); // links are checked in follow()
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({kHelpRoot});
    setPageFont(1.0);

    auto* bar = new QHBoxLayout;
    bar->addWidget(home_);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addStretch(1);
    bar->addWidget(howto_);
    bar->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(home_, &QPushButton::clicked, this, [this] { open(contentsUrl()); });
    connect(howto_, &QPushButton::clicked, this, [this] { open(instructionsUrl()); });
    // Back and forward need no link check: the history holds only pages that open() or follow()
    // let in.
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    // Runs after loading, because both steps edit the document the browser has just built.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        joinWords(browser_->document());
        scaleSizes(browser_->document(), scale_);
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("ヘルプ")
                                       : QStringLiteral("ヘルプ － %1").arg(title));
    });
    // The browser's signals set these two later on; before the first page there is nothing to go
    // back or forward to.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    resize(kSize);
}

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    // Esc closes it, as it closes every other window of the program; the browser and the
    // buttons leave the key to their window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Multiplies the sizes the document holds now, so a second call on the same text would scale it
// twice.
void scaleSizes(QTextDocument* document, double s) {
    // The pages' style sheet sizes its texts in pixels, which the default font does not reach.
    if (s == 1.0) return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // The format carries the size alone, so merging it leaves weight, colour and links as they
    // are. At scale 1.25, 14 pixels give 17.5, rounded to 18; the result is never below 1.
    const auto scaled = [s](const QTextCharFormat& f) {
        QTextCharFormat size;
        size.setProperty(QTextFormat::FontPixelSize,
                         std::max(1, int(std::lround(f.intProperty(QTextFormat::FontPixelSize) * s))));
        return size;
    };
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        // A list's bullet is drawn in its block's own size, which the style sheet gives too.
        if (b.charFormat().hasProperty(QTextFormat::FontPixelSize)) {
            cursor.setPosition(b.position());
            cursor.mergeBlockCharFormat(scaled(b.charFormat()));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().hasProperty(QTextFormat::FontPixelSize)) continue;
            // Selects exactly this fragment, since mergeCharFormat changes only what the cursor
            // has selected.
            cursor.setPosition(f.position());
            cursor.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(scaled(f.charFormat()));
        }
    }
    cursor.endEditBlock();
    document->setModified(false);
}

void joinWords(QTextDocument* document) {
    // Qt breaks Japanese between any two characters: the pages are written with spaces
    // between words, and a word joiner holds each word together. Zero-width and silent, it
    // changes nothing else.
    document->setUndoRedoEnabled(false);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document->setDefaultTextOption(option);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock b = document->lastBlock(); b.isValid(); b = b.previous()) {
        const QString text = b.text();
        // Each entry is the index of the character a joiner goes before. It must be at least 1, as
        // the character before it is read as well.
        const QList<qsizetype> joins = wordJoins(text);
        // From the last join to the first: the indices belong to the text before any insertion.
        // With joins at 1 and 2, inserting at 1 first would push the second place on to 3.
        for (auto it = joins.crbegin(); it != joins.crend(); ++it) {
            // A place that already has a joiner is passed over, so running this again on the same
            // document adds nothing.
            if (text[*it] == kWordJoiner || text[*it - 1] == kWordJoiner) continue;
            cursor.setPosition(b.position() + int(*it));
            cursor.insertText(QString(kWordJoiner));
        }
    }
    cursor.endEditBlock();
    document->setModified(false);
}

// Sets the size of text that has no pixel size from the style sheet: 16 pixels at scale 1, 24 at
// 1.5. scaleSizes deals with the rest.
void HelpViewer::setPageFont(double s) {
    QFont pageFont = defaultFont();
    pageFont.setPixelSize(qRound(16 * s));
    browser_->document()->setDefaultFont(pageFont);
}

void HelpViewer::setScale(double s) {
    if (s == scale_) return;
    // Grown or shrunk with the window it helps; where the user has sized it, in proportion.
    const QSize size = (QSizeF(this->size()) * (s / scale_)).toSize();
    // Stored after the ratio above has used the old scale, and before the reload below, whose
    // handler reads the new one.
    scale_ = s;
    applyScale(this, s);
    setPageFont(s);
    resize(size);
    if (!browser_->source().isEmpty()) browser_->reload(); // its texts sized anew
}

QUrl HelpViewer::contentsUrl() {
    return QUrl(QStringLiteral("qrc:/res/help/index.html"));
}
QUrl HelpViewer::instructionsUrl() {
    return QUrl(QStringLiteral("qrc:/res/help/helponhelp.html"));
}

// Returns the page a link leads to, or an empty URL if it leaves the help folder or names no
// existing resource. From index.html, "a.html" becomes /res/help/a.html and can pass, while
// "../a.html" becomes /res/a.html and is refused.
QUrl HelpViewer::resolveLink(const QUrl& base, const QUrl& link) {
    const QUrl target = base.resolved(link);
    if (target.scheme() != QLatin1String("qrc")) return {};
    const QString path = target.path();
    if (!path.startsWith(QLatin1String("/res/help/"))) return {};
    // A resource is opened as a file by ":" and its path; a "#" part is not in the path, so links
    // to a place within a page pass too.
    if (!QFileInfo::exists(QLatin1Char(':') + path)) return {};
    return target;
}

QUrl HelpViewer::source() const {
    return browser_->source();
}

void HelpViewer::follow(const QUrl& link) {
    const QUrl target = resolveLink(browser_->source(), link);
    if (target.isEmpty()) return; // outside the help pages: the viewer stays where it is
    browser_->setSource(target);
}

// Asking for the page already shown returns to its top, where setting the same source would not
// reload it.
void HelpViewer::open(const QUrl& page) {
    if (browser_->source() != page)
        browser_->setSource(page);
    else
        browser_->verticalScrollBar()->setValue(0);
}

void HelpViewer::showMissing(const QString& file) {
    browser_->clearHistory();
    // With an empty source, setScale does not try to reload this notice, and a later open() sees a
    // different page and loads it.
    browser_->setSource(QUrl());
    browser_->setHtml(QStringLiteral("<h2>ヘルプファイルがみつかりません</h2>"
                                     "<p>「%1」というヘルプファイルはありません。</p>")
                          .arg(file.toHtmlEscaped()));
    // setHtml does not announce a new source, so the handler that joins words does not run for
    // this text.
    joinWords(browser_->document());
    setWindowTitle(QStringLiteral("ヘルプ"));
}

void HelpViewer::showHelp(const QString& file, int command) {
    if (command == HELP_HELPONHELP) {
        open(instructionsUrl());
    } else {
        const QUrl contents = contentsOf(file);
        if (contents.isEmpty())
            showMissing(file);
        else
            open(contents);
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    browser_->setFocus(); // so that Esc reaches the viewer as soon as it opens
}

void placeBeside(QWidget* viewer, const QWidget* window) {
    // Beside the window where the screen has room, otherwise over its lower part, never over
    // its menu bar.
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QRect w = window->frameGeometry();
    const QSize size = viewer->size();
    QPoint at;
    // QRect::right() is the last pixel inside, hence the + 1. With a window ending at pixel 999
    // and a screen 1920 wide from 0, a viewer 640 wide ends at 1640 and goes on the right, at x =
    // 1000.
    if (w.right() + 1 + size.width() <= room.right() + 1)
        at = QPoint(w.right() + 1, w.top());
    else if (w.left() - size.width() >= room.left())
        at = QPoint(w.left() - size.width(), w.top());
    else
        at = QPoint(w.left() + (w.width() - size.width()) / 2,
                    window->geometry().top() + (window->height() / 5));
    // The inner max keeps the upper bound from falling below the lower, which clamp requires; a
    // viewer larger than the screen then keeps its top-left corner in view.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    viewer->move(at);
}

HelpViewerService::~HelpViewerService() {
    // Needed for a viewer made without an owner, which has no parent to delete it.
    delete viewer_.data();
}

void HelpViewerService::help(QWidget* owner, const QString& file, int command, uint32_t) {
    if (command != HELP_INDEX && command != HELP_HELPONHELP) return;
    // Taken before the viewer is made or shown. An open viewer stays where the user has put it; a
    // new or closed one is placed again.
    const bool placed = viewer_ && viewer_->isVisible();
    if (!viewer_) viewer_ = new HelpViewer(owner ? owner->window() : nullptr);
    // Before placing, because placeBeside works from the viewer's size.
    viewer_->setScale(dialogScale(owner, HelpViewer::kSize));
    if (!placed && owner) placeBeside(viewer_, owner->window());
    viewer_->showHelp(file, command);
}
