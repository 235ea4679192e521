/*
 * Turns a window as it stands into one line of text, so that two runs of the same events can be
 * compared line by line. stateText() reads the window's state, controls and timer count into a
 * Fields object; recordLine() hashes that text and, apart from it, the bytes of the picture, and
 * puts the picture's size in front. Nothing is written to a file here: the caller gets the line,
 * and recordFile() gives the name, which the runner also uses to see whether recording is on.
 */
#include "tests/support/EventRecorder.h"

#include "app/KurunWindow.h"
#include "core/geometry.h"
#include "core/placement.h"
#include "views/LayoutView.h"

#include <QCryptographicHash>
#include <QImage>

namespace randomevents {
namespace {

class Fields {
public:
    void num(const char* name, long long v) { text_ += QStringLiteral("%1=%2\n").arg(name).arg(v); }
    // Name and value go in with one arg() call, so a value that itself holds "%1" is kept as it is
    // and not taken for a place to fill.
    void str(const char* name, const QString& v) {
        text_ += QStringLiteral("%1=\"%2\"\n").arg(name, v);
    }
    // 17 significant digits are enough to tell any two different doubles apart, so even the
    // smallest change of an angle changes the hash.
    void real(const char* name, double v) {
        text_ += QStringLiteral("%1=%2\n").arg(name).arg(v, 0, 'g', 17);
    }
    void time(const char* name, const dostime_t& t) {
        text_ += QStringLiteral("%1=%2:%3:%4.%5\n")
                     .arg(name)
                     .arg(t.hour)
                     .arg(t.minute)
                     .arg(t.second)
                     .arg(t.hsecond);
    }
    void rect(const char* name, const Rect16& r) {
        text_ += QStringLiteral("%1=%2,%3,%4,%5\n")
                     .arg(name)
                     .arg(r.left)
                     .arg(r.top)
                     .arg(r.right)
                     .arg(r.bottom);
    }
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The first 16 hex digits of the SHA-1, which is 64 of its 160 bits: short enough to read in a
// line, and ample for telling records apart.
QByteArray hash(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16);
}

} // namespace

// The order and the names are part of the hashed text: renaming, moving or adding a field changes
// the state hash of every line, and older records no longer compare. Array elements share one name
// and are told apart only by their place, as with the six pairs of tb.qtype and tb.sec.
QString stateText(KurunWindow& k) {
    Fields f;
    for (int i = 0; i < 6; ++i) {
        f.num("tb.qtype", k.state().tb.qtype[i]);
        f.num("tb.sec", k.state().tb.sec[i]);
    }
    for (int i = 0; i < 4; ++i)
        f.num("tb.unit", k.state().tb.unit[i]);
    f.num("tb.touroku", k.state().tb.touroku);
    for (int i = 0; i < 3; ++i)
        f.num("eb.rb", k.state().quiz.eb.rb[i]);
    for (const auto& q : k.state().quiz.toi) {
        f.num("toi.type", q.type);
        f.num("toi.qh", q.qh);
        f.num("toi.qm", q.qm);
        f.num("toi.dh", q.dh);
        f.num("toi.dm", q.dm);
    }
    f.time("now", k.state().readout.now);
    f.time("tnow", k.state().tnow);
    f.num("go", static_cast<long long>(k.state().hands.go));
    f.num("go2", static_cast<long long>(k.state().readout.go2));
    f.num("ji", k.state().hands.ji);
    f.num("fun", k.state().hands.fun);
    f.num("qno", k.state().quiz.qno);
    f.num("tid", k.tid());
    f.num("sjist", k.state().readout.sjist);
    f.num("sfunst", k.state().readout.sfunst);
    for (auto m : k.state().quiz.ques)
        f.num("ques", m);
    f.num("bdown", k.state().modes.bdown);
    f.num("move", k.state().modes.move);
    f.num("rendo", k.state().modes.rendo);
    f.num("test", k.state().quiz.test);
    f.num("answer", k.state().quiz.answer);
    f.num("qon", k.state().quiz.qon);
    f.num("tfix", k.state().modes.tfix);
    f.num("mfix", k.state().modes.mfix);
    f.num("bfix", k.state().modes.bfix);
    // The ground and the two text rooms were window fields once: kept so that records compare.
    f.num("hbackbr", static_cast<long long>(kGround.rgba()));
    f.rect("qrect", layout::kQuestionText);
    f.rect("arect", layout::kAnswerText);
    f.num("qmax", k.state().quiz.qmax);
    f.num("qtime", k.state().quiz.qtime);
    f.str("qtxt", k.state().quiz.qtxt);
    f.str("atxt", k.state().quiz.atxt);
    f.str("ktxt", k.state().quiz.ktxt);
    f.str("mtxt", k.state().quiz.mtxt);
    f.num("kji", k.state().quiz.kji);
    f.num("kfun", k.state().quiz.kfun);
    f.num("yomi", k.state().modes.yomi);
    // The hands' angles and the second hand, as the face draws them.
    f.real("cho.rad", minuteAngle(k.state().hands.fun));
    f.real("tan.rad", hourAngle(k.state().hands.ji, k.state().hands.fun));
    f.num("byo", static_cast<long long>(k.state().modes.move));
    f.num("sji.value", k.sji->value());
    f.num("sfun.value", k.sfun->value());
    f.num("c24", k.c24->isChecked());
    f.num("cmove", k.cmove->isChecked());
    f.num("crendo", k.crendo->isChecked());
    f.num("ckurun", k.ckurun->isChecked());
    f.num("cmoji", k.cmoji->isChecked());
    f.str("bques", k.bques->text());
    f.num("bques.enabled", k.bques->isEnabled());
    f.num("bans.enabled", k.bans->isEnabled());
    f.num("bkurun.enabled", k.bkurun->isEnabled());
    f.num("bmoji.enabled", k.bmoji->isEnabled());
    f.num("bnow.enabled", k.bnow->isEnabled());
    f.num("timers", k.timers().runningCount());
    return f.text();
}

QByteArray recordLine(KurunWindow& k) {
    const QImage img = k.picture();
    QByteArray pixels;
    for (int y = 0; y < img.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(img.constScanLine(y)),
                      static_cast<qsizetype>(img.bytesPerLine()));
    // The size stands apart because the bytes alone do not show it: blank pictures of 10x20 and
    // 20x10 at four bytes a pixel are the same 800 bytes.
    const QByteArray size =
        QByteArray::number(img.width()) + 'x' + QByteArray::number(img.height());
    const QByteArray state = stateText(k).toUtf8();
    // When the text is added below, its line ends become '|', so that a record still takes exactly
    // one line.
    QByteArray line = size + ' ' + hash(pixels) + ' ' + hash(state);
    // The fields themselves, to find which one two records part on.
    if (qEnvironmentVariableIsSet("KURUN_RANDOM_RECORD_TEXT"))
        line += ' ' + QByteArray(state).replace('\n', '|');
    return line;
}

QString recordFile() {
    return qEnvironmentVariable("KURUN_RANDOM_RECORD");
}

} // namespace randomevents
