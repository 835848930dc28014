#include <HostSandbox.h>

#include <system/QPageComponent.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_GuiPager : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostSandbox> m_host;
    std::unique_ptr<QPageComponent> m_pager;

    QPushButton *button(const char *name)
    {
        return m_pager->findChild<QPushButton *>(QLatin1String(name));
    }

    QPushButton *pageButton(int page)
    {
        for (QPushButton *b : m_pager->findChildren<QPushButton *>(QStringLiteral("pageNumber")))
            if (b->text() == QString::number(page))
                return b;
        return nullptr;
    }

    void goTo(const QString &text)
    {
        auto *edit = m_pager->findChild<QLineEdit *>(QStringLiteral("editGoTo"));
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::mouseClick(button("btnGo"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_host = std::make_unique<HostSandbox>();
        m_pager = std::make_unique<QPageComponent>();
        m_pager->resize(700, 30);
        m_pager->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pager.get()));
    }

    void cleanup()
    {
        m_pager.reset();
        m_host.reset();
    }

    void startsOnPageOneOfTwenty()
    {
        QCOMPARE(m_pager->GetCurPage(), 1);
        QCOMPARE(m_pager->GetNumPerPage(), 20);
        QCOMPARE(m_pager->GetPageCount(), 1);
    }

    // The page's reset: count, page 1, empty go-to field; nothing is announced.
    void settersAnnounceNothingAndKeepThePageInRange()
    {
        QSignalSpy page(m_pager.get(), &QPageComponent::SignalOnPage);
        QSignalSpy perPage(m_pager.get(), &QPageComponent::SignalOnPerPage);
        m_pager->SetCount(95);
        QCOMPARE(m_pager->GetPageCount(), 5);
        m_pager->SetCurPage(4);
        QCOMPARE(m_pager->GetCurPage(), 4);
        m_pager->SetCurPage(9);
        QCOMPARE(m_pager->GetCurPage(), 5);
        m_pager->SetCurPage(0);
        QCOMPARE(m_pager->GetCurPage(), 1);
        m_pager->SetCurPage(5);
        m_pager->SetCount(30); // fewer entries: the page follows the last one
        QCOMPARE(m_pager->GetCurPage(), 2);
        m_pager->SetCount(0);
        QCOMPARE(m_pager->GetCurPage(), 1);
        auto *edit = m_pager->findChild<QLineEdit *>(QStringLiteral("editGoTo"));
        edit->setText(QStringLiteral("3"));
        m_pager->SetGoToEmpty();
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(page.count(), 0);
        QCOMPARE(perPage.count(), 0);
    }

    // The page numbers are buttons kept from one page to the next: they take
    // their new numbers and the mark of the current page; only a change in
    // how many there are makes or drops one.
    void numberButtonsAreKept()
    {
        m_pager->SetCount(200); // 10 pages, five numbers shown
        m_pager->SetCurPage(1);
        const auto numbers = [this] {
            QList<QPointer<QPushButton>> found;
            for (QPushButton *b :
                 m_pager->findChildren<QPushButton *>(QStringLiteral("pageNumber")))
                found << b;
            return found;
        };
        const auto texts = [this] {
            QStringList found;
            for (QPushButton *b :
                 m_pager->findChildren<QPushButton *>(QStringLiteral("pageNumber")))
                found << b->text() + (b->property("current").toBool() ? "*" : "");
            return found;
        };
        const QList<QPointer<QPushButton>> before = numbers();
        QCOMPARE(texts(), (QStringList{"1*", "2", "3", "4", "5"}));

        QTest::mouseClick(button("btnLast"), Qt::LeftButton);
        QCOMPARE(texts(), (QStringList{"6", "7", "8", "9", "10*"}));
        QCOMPARE(numbers(), before);
        QTest::mouseClick(pageButton(8), Qt::LeftButton);
        QCOMPARE(m_pager->GetCurPage(), 8);
        QCOMPARE(texts(), (QStringList{"6", "7", "8*", "9", "10"}));
        QCOMPARE(numbers(), before);

        m_pager->SetCount(50); // 3 pages
        QCOMPARE(texts(), (QStringList{"1", "2", "3*"}));
        QCOMPARE(numbers(), before.mid(0, 3));
        m_pager->SetCount(200);
        QCOMPARE(texts(), (QStringList{"1", "2", "3*", "4", "5"}));
        QCOMPARE(numbers().mid(0, 3), before.mid(0, 3));
        QSignalSpy page(m_pager.get(), &QPageComponent::SignalOnPage);
        QTest::mouseClick(pageButton(5), Qt::LeftButton);
        QCOMPARE(page.count(), 1);
        QCOMPARE(page.at(0).at(0).toInt(), 5);
    }

    void navigation_data()
    {
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("expected"); // 0: nothing announced

        // 95 entries, 20 per page: pages 1 to 5.
        QTest::newRow("next") << 2 << "btnNext" << 3;
        QTest::newRow("previous") << 2 << "btnPrev" << 1;
        QTest::newRow("last") << 2 << "btnLast" << 5;
        QTest::newRow("first") << 4 << "btnFirst" << 1;
        QTest::newRow("next on the last page") << 5 << "btnNext" << 0;
        QTest::newRow("previous on the first page") << 1 << "btnPrev" << 0;
        QTest::newRow("page number") << 1 << "page:3" << 3;
        QTest::newRow("current page number") << 3 << "page:3" << 0;
        QTest::newRow("go to a page") << 1 << "goto:4" << 4;
        QTest::newRow("go to beyond the last") << 1 << "goto:6" << 0;
        QTest::newRow("go to page 0") << 2 << "goto:0" << 0;
    }

    void navigation()
    {
        QFETCH(int, startPage);
        QFETCH(QString, control);
        QFETCH(int, expected);

        m_pager->SetCount(95);
        m_pager->SetCurPage(startPage);
        QSignalSpy page(m_pager.get(), &QPageComponent::SignalOnPage);
        if (control.startsWith(QLatin1String("page:"))) {
            QPushButton *b = pageButton(control.mid(5).toInt());
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        } else if (control.startsWith(QLatin1String("goto:"))) {
            goTo(control.mid(5));
        } else {
            QPushButton *b = button(control.toLatin1().constData());
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        if (expected == 0) {
            QCOMPARE(page.count(), 0);
            QCOMPARE(m_pager->GetCurPage(), startPage);
        } else {
            QCOMPARE(page.count(), 1);
            QCOMPARE(page.at(0).at(0).toInt(), expected);
            QCOMPARE(m_pager->GetCurPage(), expected);
        }
    }

    void choosingAPageSizeGoesBackToPageOne()
    {
        m_pager->SetCount(95);
        m_pager->SetCurPage(3);
        QSignalSpy perPage(m_pager.get(), &QPageComponent::SignalOnPerPage);
        QSignalSpy page(m_pager.get(), &QPageComponent::SignalOnPage);
        auto *sizes = m_pager->findChild<QComboBox *>(QStringLiteral("comboPerPage"));
        QVERIFY(sizes);
        QCOMPARE(sizes->itemData(1).toInt(), 40);
        sizes->setFocus();
        QTest::keyClick(sizes, Qt::Key_Down); // the operator picks the next size
        QCOMPARE(perPage.count(), 1);
        QCOMPARE(perPage.at(0).at(0).toInt(), 40);
        QCOMPARE(m_pager->GetNumPerPage(), 40);
        QCOMPARE(m_pager->GetCurPage(), 1);
        QCOMPARE(m_pager->GetPageCount(), 3);
        QCOMPARE(page.count(), 0);
    }
};

QTEST_MAIN(tst_GuiPager)
#include "tst_gui_pager.moc"
