// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

// The windows as a screen reader and a keyboard user meet them.
#include "forms/FrmKekka.h"
#include "forms/FrmMain.h"
#include "forms/FrmTitle.h"
#include "fortune/Unsei.h"
#include "runtime/Forms.h"
#include "runtime/system/Language.h"
#include "tests/unit/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>

namespace {

QAccessibleInterface *interfaceOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every interface below the root, as a screen reader's tree walk finds them.
QList<QAccessibleInterface *> tree(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> all;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        all.append(child);
        all += tree(child);
    }
    return all;
}

// The tree must hang together: each child names its parent, and the parent
// knows the child's place, or a screen reader loses its way.
void verifyConsistent(QAccessibleInterface *root)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        QVERIFY(child);
        QCOMPARE(child->parent(), root);
        QCOMPARE(root->indexOfChild(child), i);
        verifyConsistent(child);
    }
}

QStringList namesIn(QAccessibleInterface *root)
{
    QStringList names;
    for (QAccessibleInterface *node : tree(root))
        names.append(node->text(QAccessible::Name));
    return names;
}

// The ranks as a Japanese screen reader is given them: in kana, which any Japanese voice reads.
const QStringList rankNames{QStringLiteral("だいきち"), QStringLiteral("ちゅうきち"), QStringLiteral("きち"),
                            QStringLiteral("しょうきち"), QStringLiteral("きょう")};

// A window as it is drawn, to compare pixel for pixel.
QImage drawn(QWidget *window)
{
    return window->grab().toImage();
}

// The tooltip the mouse finds resting over a control.
QString tooltipOver(QWidget *control)
{
    const QPoint at(5, 5);
    QHelpEvent rest(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &rest);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

bool onFace(QRgb colour)
{
    return testcolors::near(colour, qRgb(0xFF, 0xFF, 0xFF), 40);
}

} // namespace

class TstAccessibility : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> m_program;
    QImage m_japaneseTitle, m_japaneseClovers, m_japaneseResult;

    void startProgram(int rank) { ::startProgram(m_program, {numberForRank(rank)}); }

    template <class F>
    F &showActive()
    {
        F &form = m_program->show<F>();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form, 60000))
            qFatal("the window never became active");
        return form;
    }

private slots:
    // Japanese, the language whose users most depend on the words given for
    // the windows' kanji; the others are in whatIsNotDrawnFollowsTheLocale,
    // which compares the windows with these drawings of them in Japanese.
    void initTestCase()
    {
        runtime::chooseLanguage(QLocale(QLocale::Japanese, QLocale::Japan));
        startProgram(1);
        FrmTitle &title = m_program->show<FrmTitle>();
        // The first window of all is a window too: Qt asks for its interface while it is built.
        QCOMPARE(interfaceOf(&title)->role(), QAccessible::Window);
        m_japaneseTitle = drawn(&title);
        title.close();
        FrmMain &main = m_program->show<FrmMain>();
        m_japaneseClovers = drawn(&main);
        QTest::mouseClick(main.Cmd1[0], Qt::LeftButton);
        FrmKekka *kekka = m_program->loaded<FrmKekka>();
        QVERIFY(kekka);
        m_japaneseResult = drawn(kekka);
        m_program.reset();
    }

    void init()
    {
        Module1::Unsei = 0;
        startProgram(1);
    }
    void cleanup() { m_program.reset(); }

    void windowsAreWindowsNamedByTheirCaption_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("role");
        QTest::newRow("FrmTitle") << "FrmTitle" << int(QAccessible::Window);
        QTest::newRow("FrmMain") << "FrmMain" << int(QAccessible::Window);
        QTest::newRow("FrmKekka") << "FrmKekka" << int(QAccessible::Dialog);
    }
    void windowsAreWindowsNamedByTheirCaption()
    {
        QFETCH(QString, window);
        QFETCH(int, role);
        QWidget *form = showByName(*m_program, window);
        QAccessibleInterface *iface = interfaceOf(form);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("モーヴェル")); // a Japanese voice spells "Morvelle" out
        verifyConsistent(iface);
    }

    void cloversAreNamedButtonsThatPress()
    {
        QPointer<FrmMain> shown = &m_program->show<FrmMain>();
        FrmMain &main = *shown;
        QAccessibleInterface *window = interfaceOf(&main);
        QStringList buttons;
        for (QAccessibleInterface *node : tree(window)) {
            if (node->role() == QAccessible::Button)
                buttons.append(node->text(QAccessible::Name));
        }
        QCOMPARE(buttons, QStringList({"よつばの クローバー 1", "よつばの クローバー 2", "よつばの クローバー 3",
                                       "よつばの クローバー 4", "よつばの クローバー 5"}));
        QVERIFY(!namesIn(window).contains(rankNames[0]));

        // Each tells what choosing does; the window announces nothing.
        for (runtime::PictureButton *button : main.Cmd1)
            QCOMPARE(interfaceOf(button)->text(QAccessible::Description), QStringLiteral("えらぶと きょうの うんせいが わかります"));
        QAccessibleActionInterface *action = interfaceOf(main.Cmd1[4])->actionInterface();
        QVERIFY(action);
        QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
        action->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY_WITH_TIMEOUT(m_program->loaded<FrmKekka>(), 60000); // pressed as if by the mouse, briefly down
        QVERIFY(!shown || !shown->isVisible()); // closed, and perhaps gone already
    }

    void resultAnnouncesTheRankAndItsMessage_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("announced");
        QTest::newRow("1") << 1 << "なにを やっても ぜっこうちょう！" << "だいきち。なにを やっても ぜっこうちょう！";
        QTest::newRow("2") << 2 << "うんきは こうちょう！" << "ちゅうきち。うんきは こうちょう！";
        QTest::newRow("3") << 3 << "まずまずの うんきかな？" << "きち。まずまずの うんきかな？";
        QTest::newRow("4") << 4 << "ちょっとした ミスに ちゅうい！" << "しょうきち。ちょっとした ミスに ちゅうい！";
        QTest::newRow("5") << 5 << "きょうは おとなしく してよう。" << "きょう。きょうは おとなしく してよう。";
    }
    void resultAnnouncesTheRankAndItsMessage()
    {
        QFETCH(int, rank);
        QFETCH(QString, message);
        QFETCH(QString, announced);
        startProgram(rank);
        FrmMain &main = m_program->show<FrmMain>();
        QTest::mouseClick(main.Cmd1[2], Qt::LeftButton);
        FrmKekka *kekka = m_program->loaded<FrmKekka>();
        QVERIFY(kekka);

        // Spoken with the focused end button, on arrival and on asking where it is.
        QAccessibleInterface *window = interfaceOf(kekka);
        QCOMPARE(kekka->focusWidget(), kekka->CmdEnd);
        QAccessibleInterface *end = interfaceOf(kekka->CmdEnd);
        QCOMPARE(end->role(), QAccessible::Button);
        QCOMPARE(end->text(QAccessible::Name), QStringLiteral("しゅうりょう"));
        QCOMPARE(end->text(QAccessible::Description), announced);
        // A Japanese reader reads the window itself: no tooltip to explain it.
        QCOMPARE(kekka->PicKekka->toolTip(), QString());
        QCOMPARE(kekka->LblMessage->toolTip(), QString());
        verifyConsistent(window);

        // The rank once, as the picture that shows it, with the message over it.
        QList<QAccessibleInterface *> ranks;
        for (QAccessibleInterface *node : tree(window)) {
            const auto *widget = qobject_cast<QWidget *>(node->object());
            QVERIFY2(widget && widget->isVisible(), "something hidden is in the tree");
            if (rankNames.contains(node->text(QAccessible::Name)))
                ranks.append(node);
        }
        QCOMPARE(ranks.size(), 1);
        QAccessibleInterface *picture = ranks.first();
        QCOMPARE(picture->object(), kekka->PicKekka);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), rankNames[rank - 1]);
        QCOMPARE(picture->childCount(), 1);
        QCOMPARE(picture->child(0)->role(), QAccessible::StaticText);
        QCOMPARE(picture->child(0)->text(QAccessible::Name), message);
        QCOMPARE(picture->child(0)->object(), kekka->LblMessage);
    }

    void nothingIsAnnouncedBeforeAPresentation()
    {
        FrmKekka &kekka = m_program->show<FrmKekka>();
        QAccessibleInterface *window = interfaceOf(&kekka);
        QCOMPARE(interfaceOf(kekka.CmdEnd)->text(QAccessible::Description), QString());
        const QStringList names = namesIn(window);
        QVERIFY2(!names.contains(QStringLiteral("message")), qPrintable(names.join(u',')));
        for (const QString &rank : rankNames)
            QVERIFY2(!names.contains(rank), qPrintable(rank));
        QCOMPARE(interfaceOf(kekka.PicKekka)->childCount(), 0);
        // The design's end button and heading are there all the same.
        QVERIFY(names.contains(QStringLiteral("しゅうりょう")));
        QVERIFY(names.contains(QStringLiteral("きょうの うんせいは")));
    }

    // What is not drawn follows the user's language; what is drawn does not.
    void whatIsNotDrawnFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("said"); // window, clover 1, its description, 終了, the announcement of 大吉
        QTest::addColumn<bool>("tooltips");
        const QStringList english{"Morvelle", "Yotsuba no kurōbā, four-leaf clover 1",
                                  "Choose one to learn today's fortune.", "Shūryō, end",
                                  "Dai-kichi, great blessing. Whatever you do goes splendidly!"};
        QTest::newRow("ja_JP") << QLocale(QStringLiteral("ja_JP"))
                               << QStringList{"モーヴェル", "よつばの クローバー 1", "えらぶと きょうの うんせいが わかります",
                                              "しゅうりょう", "だいきち。なにを やっても ぜっこうちょう！"}
                               << false;
        QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << english << true;
        QTest::newRow("de_DE, no translation") << QLocale(QStringLiteral("de_DE")) << english << true;
        QTest::newRow("C") << QLocale::c() << english << true;
    }
    void whatIsNotDrawnFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, said);
        QFETCH(bool, tooltips);
        runtime::chooseLanguage(locale);
        const auto back = qScopeGuard([] { runtime::chooseLanguage(QLocale(QLocale::Japanese, QLocale::Japan)); });
        startProgram(1);

        FrmTitle &title = m_program->show<FrmTitle>();
        QCOMPARE(interfaceOf(&title)->text(QAccessible::Name), said[0]);
        const QImage titlePicture = drawn(&title);
        title.close();
        FrmMain &main = m_program->show<FrmMain>();
        QCOMPARE(interfaceOf(&main)->text(QAccessible::Name), said[0]);
        QCOMPARE(interfaceOf(main.Cmd1[0])->text(QAccessible::Name), said[1]);
        QCOMPARE(interfaceOf(main.Cmd1[0])->text(QAccessible::Description), said[2]);
        const QImage clovers = drawn(&main);
        QTest::mouseClick(main.Cmd1[0], Qt::LeftButton);
        FrmKekka *kekka = m_program->loaded<FrmKekka>();
        QVERIFY(kekka);
        QCOMPARE(interfaceOf(kekka->CmdEnd)->text(QAccessible::Name), said[3]);
        QCOMPARE(interfaceOf(kekka->CmdEnd)->text(QAccessible::Description), said[4]);
        // A reader of another language finds the same words over the picture and the message.
        QCOMPARE(tooltipOver(kekka->PicKekka), tooltips ? said[4] : QString());
        QCOMPARE(tooltipOver(kekka->LblMessage), tooltips ? said[4] : QString());
        // ... and the screen reader does not hear them twice.
        QCOMPARE(interfaceOf(kekka->PicKekka)->text(QAccessible::Description), QString());
        QCOMPARE(interfaceOf(kekka->LblMessage)->text(QAccessible::Description), QString());

        // The windows are the same to the pixel in every language.
        QCOMPARE(titlePicture, m_japaneseTitle);
        QCOMPARE(clovers, m_japaneseClovers);
        QCOMPARE(drawn(kekka), m_japaneseResult);
        QCOMPARE(kekka->LblMessage->text(), QStringLiteral("何をやっても絶好調！"));
    }

    void keysMoveTheFocusAsTheWindowLooks_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        //     １ ２ ３
        //      ４ ５
        const int none = int(Qt::NoModifier);
        const struct
        {
            int from, left, right, up, down;
        } map[] = {{0, 0, 1, 0, 3}, {1, 0, 2, 1, 3}, {2, 1, 2, 2, 4}, {3, 3, 4, 0, 3}, {4, 3, 4, 1, 4}};
        for (const auto &row : map) {
            QTest::addRow("%d Left", row.from + 1) << row.from << int(Qt::Key_Left) << none << row.left;
            QTest::addRow("%d Right", row.from + 1) << row.from << int(Qt::Key_Right) << none << row.right;
            QTest::addRow("%d Up", row.from + 1) << row.from << int(Qt::Key_Up) << none << row.up;
            QTest::addRow("%d Down", row.from + 1) << row.from << int(Qt::Key_Down) << none << row.down;
        }
        QTest::newRow("keypad Down") << 1 << int(Qt::Key_Down) << int(Qt::KeypadModifier) << 3;
        // Tab keeps the design's order, row by row.
        QTest::newRow("3 Tab") << 2 << int(Qt::Key_Tab) << none << 3;
        QTest::newRow("4 Backtab") << 3 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 2;
        QTest::newRow("1 Tab") << 0 << int(Qt::Key_Tab) << none << 1;
    }
    void keysMoveTheFocusAsTheWindowLooks()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        FrmMain &main = showActive<FrmMain>();
        runtime::PictureButton *start = main.Cmd1[std::size_t(from)];
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(main.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), main.Cmd1[std::size_t(to)]);
        QVERIFY(main.isVisible()); // a key that moves presses nothing
    }

    void escapeClosesTheResultWindowOnly()
    {
        FrmMain &main = showActive<FrmMain>();
        // Keys come through the window, as the window system delivers them.
        QTest::keyClick(main.windowHandle(), Qt::Key_Escape);
        QVERIFY(main.isVisible());
        QVERIFY(!m_program->hasEnded());

        QTest::keyClick(main.windowHandle(), Qt::Key_Space);
        FrmKekka *kekka = m_program->loaded<FrmKekka>();
        QVERIFY(kekka);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(kekka->windowHandle(), &held);
        QVERIFY2(kekka->isVisible(), "a held Escape closed the window");
        QVERIFY(kekka->isVisible());
        const QPointer<FrmKekka> closing = kekka; // the window may be gone once the key is handled
        QTest::keyClick(kekka->windowHandle(), Qt::Key_Escape);
        QVERIFY(!closing || !closing->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_program->hasEnded(), 60000); // once the key's handling is over
        QVERIFY(m_program->loadedForms().isEmpty());
    }

    void cloverFocusRingOutdoesTheHoverBorder()
    {
        FrmMain &main = showActive<FrmMain>();
        QVERIFY(main.Cmd1[0]->hasFocus());
        main.Cmd1[1]->setAttribute(Qt::WA_UnderMouse); // hovered, not focused
        const QImage focused = main.Cmd1[0]->grab().toImage();
        const QImage hovered = main.Cmd1[1]->grab().toImage();
        const qreal scale = main.Cmd1[0]->devicePixelRatioF();
        const QRgb mark = runtime::PictureButton::focusMarkColor;
        const int middle = main.Cmd1[0]->height() / 2;
        // Across the left edge: the ring spans the inset pixels 1 to 3 in its
        // own dark colour; the hover border is one pixel on the edge.
        for (int inset = 1; inset <= runtime::PictureButton::focusMarkWidth; ++inset) {
            const QPoint at = QPoint(inset, middle) * scale;
            QVERIFY2(testcolors::near(focused.pixel(at), mark, 48),
                     qPrintable(QColor(focused.pixel(at)).name()));
            QVERIFY2(onFace(hovered.pixel(at)), qPrintable(QColor(hovered.pixel(at)).name()));
        }
        QVERIFY(!onFace(hovered.pixel(QPoint(0, middle) * scale))); // the hover border is there, just weaker
        // Dark enough to read on white: at least 7:1 as for small text.
        QVERIFY(testcolors::contrast(mark, qRgb(0xFF, 0xFF, 0xFF)) >= 7);
    }

    void endButtonShowsTheFocusAtOnce()
    {
        FrmKekka &kekka = showActive<FrmKekka>();
        QVERIFY(kekka.CmdEnd->hasFocus());
        const QImage withFocus = kekka.CmdEnd->grab().toImage();
        kekka.CmdEnd->clearFocus();
        const QImage without = kekka.CmdEnd->grab().toImage();
        QVERIFY2(withFocus != without, "the focused end button looks like an unfocused one");
        // As strong as once the keyboard has moved the focus: a Tab changes nothing of it.
        kekka.CmdEnd->setFocus();
        QTest::keyClick(kekka.windowHandle(), Qt::Key_Tab);
        QVERIFY(kekka.CmdEnd->hasFocus());
        QCOMPARE(kekka.CmdEnd->grab().toImage(), withFocus);
        // A ring in the theme's highlight colour along the edge, two pixels in.
        const QRgb highlight = kekka.palette().color(QPalette::Highlight).rgb();
        const qreal scale = kekka.CmdEnd->devicePixelRatioF();
        const QSize size = kekka.CmdEnd->size();
        for (const QPoint at : {QPoint(2, size.height() / 2), QPoint(size.width() - 3, size.height() / 2),
                                QPoint(size.width() / 2, 2), QPoint(size.width() / 2, size.height() - 3)}) {
            QVERIFY2(testcolors::near(withFocus.pixel(at * scale), highlight, 40),
                     qPrintable(QColor(withFocus.pixel(at * scale)).name()));
            QVERIFY(!testcolors::near(without.pixel(at * scale), highlight, 40));
        }
    }
};

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
