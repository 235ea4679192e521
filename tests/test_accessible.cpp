// What a screen reader hears, read through Qt's accessibility interface (which AT-SPI serves):
// every control named by what it is for, and the face, the read-out and the bars valued as the
// child sees them.
#include "core/reading.h"
#include "tests/support/Gestures.h"
#include "tests/support/World.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QTest>

namespace {
QAccessibleInterface* of(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

// Every interface under `root`, depth first.
void collect(QAccessibleInterface* root, QList<QAccessibleInterface*>& out) {
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* c = root->child(i)) {
            out << c;
            collect(c, out);
        }
}
} // namespace

class TestAccessible : public QObject {
    Q_OBJECT
private slots:
    // Every part of the client area has a name of its own.
    void everyPartIsNamed() {
        World w(15, 44);
        w.show();
        QList<QAccessibleInterface*> parts;
        collect(of(w.win->client()), parts);
        QVERIFY(parts.size() >= 16); // 14 controls, the face and the read-out
        QSet<QString> names;
        for (QAccessibleInterface* p : parts) {
            const QString name = p->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), p->object() ? p->object()->metaObject()->className() : "?");
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
        }
        for (const char* expected :
             {"すうじを はりに うつす", "はりを すうじに うつす", "すうじの とけいの 時",
              "すうじの とけいの 分", "はりの とけい", "すうじの とけい"})
            QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
    }

    // The bars say the hour and the minute the read-out shows, not their inner positions; the
    // face and the read-out say their times in words, and follow the child's moves.
    void valuesAreWhatTheChildSees() {
        World w(15, 44);
        w.show();
        KurunWindow& k = *w.win;
        QAccessibleValueInterface* hour = of(k.sji)->valueInterface();
        QAccessibleValueInterface* minute = of(k.sfun)->valueInterface();
        QVERIFY(hour && minute);
        QCOMPARE(hour->currentValue().toInt(), 15);
        QCOMPARE(minute->currentValue().toInt(), 44);
        QCOMPARE(of(k.sji)->text(QAccessible::Value), QStringLiteral("15時"));
        QCOMPARE(of(k.sfun)->text(QAccessible::Value), QStringLiteral("44分"));
        QCOMPARE(of(k.sji)->role(), QAccessible::ScrollBar);
        QAccessibleInterface* face = of(k.faceStop());
        QCOMPARE(face->text(QAccessible::Value), timeReading(15, 44));
        QAccessibleInterface* readout =
            of(k.client()->findChild<QWidget*>(QStringLiteral("readout")));
        QVERIFY(readout);
        QCOMPARE(readout->text(QAccessible::Value), timeReading(15, 44));

        setHands(k, 3, 10);
        QCOMPARE(face->text(QAccessible::Value), timeReading(3, 10));
        setDigits(k, 9, 5);
        QCOMPARE(hour->currentValue().toInt(), 9);
        QCOMPARE(readout->text(QAccessible::Value), timeReading(9, 5));
        k.c24->click();
        QCOMPARE(readout->text(QAccessible::Value), timeReading(9, 5, true));
    }
};

QTEST_MAIN(TestAccessible)
#include "test_accessible.moc"
