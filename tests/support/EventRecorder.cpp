#include "tests/support/EventRecorder.h"

#include "app/KurunWindow.h"

#include <QCryptographicHash>
#include <QImage>

namespace randomevents {
namespace {

class Fields {
public:
    void num(const char* name, long long v) { text_ += QStringLiteral("%1=%2\n").arg(name).arg(v); }
    void str(const char* name, const QString& v) {
        text_ += QStringLiteral("%1=\"%2\"\n").arg(name, v);
    }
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

QByteArray hash(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16);
}

} // namespace

QString stateText(KurunWindow& k) {
    Fields f;
    for (int i = 0; i < 6; ++i) {
        f.num("tb.qtype", k.tb.qtype[i]);
        f.num("tb.sec", k.tb.sec[i]);
    }
    for (int i = 0; i < 4; ++i)
        f.num("tb.unit", k.tb.unit[i]);
    f.num("tb.touroku", k.tb.touroku);
    for (int i = 0; i < 3; ++i)
        f.num("eb.rb", k.eb.rb[i]);
    for (const auto& q : k.toi) {
        f.num("toi.type", q.type);
        f.num("toi.qh", q.qh);
        f.num("toi.qm", q.qm);
        f.num("toi.dh", q.dh);
        f.num("toi.dm", q.dm);
    }
    f.time("now", k.now);
    f.time("tnow", k.tnow);
    f.num("go", static_cast<long long>(k.go));
    f.num("go2", static_cast<long long>(k.go2));
    f.num("ji", k.ji);
    f.num("fun", k.fun);
    f.num("qno", k.qno);
    f.num("tid", k.tid);
    f.num("sjist", k.sjist);
    f.num("sfunst", k.sfunst);
    for (auto m : k.ques)
        f.num("ques", m);
    f.num("bdown", k.bdown);
    f.num("move", k.move);
    f.num("rendo", k.rendo);
    f.num("test", k.test);
    f.num("answer", k.answer);
    f.num("qon", k.qon);
    f.num("tfix", k.tfix);
    f.num("mfix", k.mfix);
    f.num("bfix", k.bfix);
    f.num("hbackbr", static_cast<long long>(k.hbackbr.rgba()));
    f.rect("qrect", k.qrect);
    f.rect("arect", k.arect);
    f.num("qmax", k.qmax);
    f.num("qtime", k.qtime);
    f.str("qtxt", k.qtxt);
    f.str("atxt", k.atxt);
    f.str("ktxt", k.ktxt);
    f.str("mtxt", k.mtxt);
    f.num("kji", k.kji);
    f.num("kfun", k.kfun);
    f.num("yomi", k.yomi);
    f.real("cho.rad", k.cho ? k.cho->rad : -1.0);
    f.real("tan.rad", k.tan ? k.tan->rad : -1.0);
    f.num("byo", static_cast<long long>(k.byo != nullptr));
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
    const QImage& img = k.canvas().image();
    QByteArray pixels;
    for (int y = 0; y < img.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(img.constScanLine(y)),
                      static_cast<qsizetype>(img.bytesPerLine()));
    const QByteArray size =
        QByteArray::number(img.width()) + 'x' + QByteArray::number(img.height());
    return size + ' ' + hash(pixels) + ' ' + hash(stateText(k).toUtf8());
}

QString recordFile() {
    return qEnvironmentVariable("KURUN_RANDOM_RECORD");
}

} // namespace randomevents
