// Laying a stored layout out again for another scale starts from the stored layout, never from the
// last scaling: a form scaled twice is the form scaled once to the second resolution, whether or not
// it carries its window font's stored height. (The main window's own layout at each scale is
// checked in tst_mainwindow.)
#include "LayoutScaling.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// A form of the stored kind: its references, a font in pixels, a box and an edit box at their
// stored places. `ownFontHeight`: whether it carries fontPixelHeight, as the main window's form
// does, or leaves its font's height to be taken as stored.
std::unique_ptr<QWidget> StoredForm(bool ownFontHeight)
{
    auto form = std::make_unique<QWidget>();
    form->setProperty("PixelsPerInch", 96);
    form->setProperty("TextHeight", 13);
    if (ownFontHeight)
        form->setProperty("fontPixelHeight", 11);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    form->setFont(font);
    form->resize(300, 120);
    auto *box = new QWidget(form.get());
    box->setObjectName(QStringLiteral("box"));
    box->setGeometry(10, 20, 100, 30);
    auto *field = new QLineEdit(form.get());
    field->setObjectName(QStringLiteral("field"));
    field->setGeometry(16, 60, 81, 21);
    return form;
}

// What a scaling leaves: the window font, the client size and every control's place.
struct Laid {
    int fontPixels;
    QSize client;
    QRect box, field;

    explicit Laid(const QWidget &form)
        : fontPixels(form.font().pixelSize()), client(form.size()),
          box(form.findChild<QWidget *>(QStringLiteral("box"))->geometry()),
          field(form.findChild<QWidget *>(QStringLiteral("field"))->geometry())
    {
    }
};

} // namespace

class LayoutScalingTest : public QObject {
    Q_OBJECT

private slots:
    void secondScalingStartsFromTheStoredLayout_data()
    {
        QTest::addColumn<bool>("ownFontHeight");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("no font height of its own: 144 twice is 144 once") << false << 144 << 144;
        QTest::newRow("no font height of its own: 144, then 96 gives the stored layout back") << false << 144 << 96;
        QTest::newRow("no font height of its own: 120, then 144") << false << 120 << 144;
        QTest::newRow("no font height of its own: 144, then 120") << false << 144 << 120;
        QTest::newRow("its own font height: 144 twice is 144 once") << true << 144 << 144;
        QTest::newRow("its own font height: 144, then 96") << true << 144 << 96;
    }
    void secondScalingStartsFromTheStoredLayout()
    {
        QFETCH(bool, ownFontHeight);
        QFETCH(int, first);
        QFETCH(int, second);
        const std::unique_ptr<QWidget> reference = StoredForm(ownFontHeight);
        ui::ScaleStoredLayout(*reference, second);
        const Laid expected(*reference);

        const std::unique_ptr<QWidget> form = StoredForm(ownFontHeight);
        const QSize stored = form->size();
        ui::ScaleStoredLayout(*form, first);
        QVERIFY2(form->size() != stored, "the first scaling changed nothing, so the second shows nothing");
        QCOMPARE(ui::ScaledClientSize(*form, second), expected.client); // asked before, nothing changes
        ui::ScaleStoredLayout(*form, second);
        const Laid laid(*form);
        QCOMPARE(laid.fontPixels, expected.fontPixels);
        QCOMPARE(laid.client, expected.client);
        QCOMPARE(laid.box, expected.box);
        QCOMPARE(laid.field, expected.field);
    }
};

QTEST_MAIN(LayoutScalingTest)
#include "tst_layoutscaling.moc"
