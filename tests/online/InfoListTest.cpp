// The info list against the loopback game server: the request's language,
// the table reloading in batches of ten as ready rows arrive, rows whose
// pictures come later, the news store deciding which rows show, replies and
// rows of the wrong kind, the one retry, the cellular network, and the list
// drawn over a plain layer with a tap opening only web addresses.
#include "online/infolist/SWSpriteLabelCell.h"
#include "online/infolist/SWSpriteLabelCellDataModel.h"
#include "online/infolist/SWTableViewController.h"
#include "online/infolist/SWTableViewControllerDelegate.h"

#include "sdk/news/AdRecordManager.h"

#include "analytics/JsonParse.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/RecordStore.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/Finger.h"
#include "tests/support/InfoListEndpoints.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace velorin_test;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSize;

namespace {

// SetUp hangs a plain layer on the SDK fixture's scene as the list's parent. TearDown drops the
// list before purging the shared news store.
class InfoListTest : public SdkTest {
protected:
    // Three phone rows (250 x 70) high, at the screen's left.
    static constexpr float kTableX = 20;
    static constexpr float kTableY = 40;

    void SetUp() override
    {
        SdkTest::SetUp();
        host = engine2d::CCLayer::create();
        scene->addChild(host);
    }
    void TearDown() override
    {
        delegate.reset();
        AdRecordManager::purgeShared();
        SdkTest::TearDown();
    }

    CCSize cellSize() const { return SWSpriteLabelCellDataModel::getCellSize(); }

    // A new list in the host layer, asking for its rows.
    void open()
    {
        delegate.reset();
        const CCSize cell = cellSize();
        // The table is three cell heights tall. This is why at most three cells are in use in the
        // tests below.
        auto* made = SWTableViewController::create(host, CCRect(kTableX, kTableY, cell.width, cell.height * 3));
        // The delegate owns the controller's lifetime here. controller() reads through it, so it
        // is only valid after open().
        delegate = std::make_unique<SWTableViewControllerDelegate>(made);
        // Loading the data source is what sends the info request.
        controller()->loadDataSource();
    }
    SWTableViewController* controller() const { return delegate->tableViewController(); }

    // A picture served and brought into the download cache.
    std::string cachedPicture(const std::string& name, const Rgba& colour = { 30, 160, 220, 255 })
    {
        const std::string url = endpoints.servePicture(name, colour);
        // Loading through the same downloader the list uses puts the picture in the local cache.
        // Rows that name this URL are then ready without another download.
        PieceDataLoader loader(url);
        loader.load();
        // EXPECT rather than ASSERT, so the URL is still returned when the wait fails.
        EXPECT_TRUE(framesUntil([&] { return loader.isDataExistAtLocal(); })) << url;
        return url;
    }
    // Rows whose pictures are all one cached picture.
    Json::Value readyRows(const std::string& prefix, int count)
    {
        // The picture is fetched once and shared by every row, so each row is ready as soon as it
        // is parsed.
        const std::string picture = cachedPicture("shared");
        Json::Value rows(Json::arrayValue);
        for (int i = 0; i < count; ++i) {
            Json::Value row = endpoints.row(prefix + std::to_string(i));
            row["imageURL"] = picture;
            rows.append(row);
        }
        return rows;
    }
    // Opens the list and waits until the reply is handled: its rows listed.
    bool openUntilRows(unsigned count)
    {
        open();
        // allRows counts every parsed row, shown or not. The request-count check keeps a count of
        // zero from passing before any request has been made.
        return framesUntil([&] { return controller()->allRows()->count() == count && endpoints.requestCount() > 0; });
    }

    static std::vector<std::string> idsOf(engine2d::CCArray* rows)
    {
        std::vector<std::string> ids;
        for (unsigned i = 0; i < rows->count(); ++i) {
            ids.push_back(static_cast<SWSpriteLabelCellDataModelCPP*>(rows->objectAtIndex(i))->getCellDataModel()->adID());
        }
        return ids;
    }
    // The list's own lines; the news store reports its own.
    static std::size_t listLines(const ReportLog& log)
    {
        std::size_t count = 0;
        for (const std::string& line : log.lines()) {
            // rfind from position 0 matches only at the start, so this counts lines beginning with
            // "info list".
            count += line.rfind("info list", 0) == 0;
        }
        return count;
    }
    static bool logHas(const ReportLog& log, const std::string& text)
    {
        return log.text().find(text) != std::string::npos;
    }

    ScopedEnv wifi { "VELORIN_SETTING_NetworkStatus", "wifi" };
    InfoListEndpoints endpoints { server };
    // This reads the endpoints' base URL, so endpoints must be declared, and so built, before it.
    ScopedEnv gameServer { "VELORIN_SETTING_GameServer", endpoints.baseURL().c_str() };
    engine2d::CCLayer* host = nullptr;
    std::unique_ptr<SWTableViewControllerDelegate> delegate;
};

TEST_F(InfoListTest, TheRequestSendsTheFirstPreferredLanguageOnOnePath)
{
    struct Case {
        const char* languages;
        bool baseEndsInSlash;
        const char* lang;
    };
    // The language list is colon separated, and its first entry is sent. An empty list sends "en".
    // A base address ending in a slash must still produce the single-slash path.
    const Case cases[] = {
        { "zh-Hans:en", false, "zh-Hans" },
        { "", true, "en" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages);
        ScopedEnv languages { "VELORIN_LANGUAGE", c.languages };
        const std::string base = endpoints.baseURL() + (c.baseEndsInSlash ? "/" : "");
        ScopedEnv address { "VELORIN_SETTING_GameServer", base.c_str() };
        const std::size_t before = endpoints.requestCount();
        open();
        // Each open sends exactly one request.
        ASSERT_TRUE(framesUntil([&] { return endpoints.requestCount() == before + 1; }));
        const RecordedRequest request = endpoints.requests().back();
        EXPECT_EQ(request.path, InfoListEndpoints::kPath) << "no doubled slash";
        EXPECT_EQ(InfoListEndpoints::value(request, "lang"), c.lang);
        EXPECT_EQ(request.query.rfind("m=info&device=", 0), 0u) << request.query;
    }
}

TEST_F(InfoListTest, ReadyRowsReloadTheTableAfterEveryTenAddedAndAtTheEnd)
{
    struct Case {
        int rows;
        unsigned reloads;
    };
    // Twelve rows: once as the eleventh is added, once after the last.
    const Case cases[] = { { 1, 1 }, { 10, 1 }, { 11, 2 }, { 12, 2 }, { 20, 2 }, { 21, 3 } };
    // For 21 rows the table reloads as the eleventh and the twenty-first rows are added, and after
    // the last: three reloads. For 20 rows only the eleventh and the end count, giving two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const Json::Value rows = readyRows("r" + std::to_string(c.rows) + "-", c.rows);
        endpoints.serveRows(rows);
        ASSERT_TRUE(openUntilRows(static_cast<unsigned>(c.rows)));
        EXPECT_EQ(controller()->reloadCount(), c.reloads);
        std::vector<std::string> served;
        for (const Json::Value& row : rows) {
            served.push_back(row["adID"].asString());
        }
        EXPECT_EQ(idsOf(controller()->shownRows()), served) << "in reply order";
        SWTableView* table = controller()->tableView();
        // The container spans every shown row, not only the three visible.
        EXPECT_FLOAT_EQ(table->containerSize().height, cellSize().height * static_cast<float>(c.rows));
        frames(30);
        EXPECT_FALSE(table->isAnimating());
        // After 30 frames any scroll has settled at the minimum container offset, which shows the
        // first rows.
        EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y) << "moved to the first rows";
        ASSERT_NE(table->cellAtIndex(0), nullptr);
        EXPECT_EQ(static_cast<SWSpriteLabelCell*>(table->cellAtIndex(0))->row()->adID(), served.front());
        EXPECT_EQ(table->cellsInUse().size(), std::min<std::size_t>(3, served.size())) << "only the visible rows";
    }
}

TEST_F(InfoListTest, ACachedPictureShowsAtOnceAndADownloadedOneWhenItArrives)
{
    Json::Value rows(Json::arrayValue);
    rows.append(endpoints.row("later"));
    rows.append(endpoints.row("cached"));
    rows[1]["imageURL"] = cachedPicture("cached");
    endpoints.servePicture("later");
    // Holding this picture leaves the "later" row unready, while the "cached" row is ready at
    // once.
    server.hold(InfoListEndpoints::picturePath("later"));
    endpoints.serveRows(rows);
    ASSERT_TRUE(openUntilRows(2));
    // Only the ready row is shown after the first reload.
    EXPECT_EQ(idsOf(controller()->shownRows()), std::vector<std::string> { "cached" });
    EXPECT_EQ(controller()->reloadCount(), 1u);

    server.release(InfoListEndpoints::picturePath("later"));
    ASSERT_TRUE(framesUntil([&] { return controller()->shownRows()->count() == 2; }));
    // The row whose picture arrived is appended after "cached", even though the reply listed it
    // first. Its arrival brings the second reload.
    EXPECT_EQ(idsOf(controller()->shownRows()), (std::vector<std::string> { "cached", "later" }));
    EXPECT_EQ(controller()->reloadCount(), 2u);
    EXPECT_EQ(controller()->tableView()->containerSize().height, cellSize().height * 2);
}

TEST_F(InfoListTest, RepliesAndRowsOfTheWrongKindAreSkippedWithALine)
{
    const std::string picture = cachedPicture("p");
    auto rowWithPicture = [&](const std::string& id) {
        Json::Value row = endpoints.row(id);
        row["imageURL"] = picture;
        return row;
    };
    Json::Value mixed(Json::arrayValue);
    // A number, a string, a null and an array: four entries that are not objects. Rows "a" and "c"
    // remain.
    mixed.append(1);
    mixed.append(rowWithPicture("a"));
    mixed.append("b");
    mixed.append(Json::Value());
    mixed.append(Json::Value(Json::arrayValue));
    mixed.append(rowWithPicture("c"));
    Json::Value many(Json::arrayValue);
    // 150 rows, of which only the first 100 are kept.
    for (int i = 0; i < 150; ++i) {
        many.append(rowWithPicture("m" + std::to_string(i)));
    }
    struct Case {
        const char* name;
        Json::Value reply;
        unsigned rows;
        const char* line;
    };
    const Case cases[] = {
        { "rows that are not objects", mixed, 2, "4 rows that are not objects skipped" },
        { "more than a hundred rows", many, 100, "the rows after the first 100 are skipped" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endpoints.serveRows(c.reply);
        ReportLog log;
        ASSERT_TRUE(openUntilRows(c.rows));
        EXPECT_EQ(controller()->shownRows()->count(), c.rows);
        // One list line per reply. Lines from the news store are not counted.
        EXPECT_EQ(listLines(log), 1u) << log.text();
        EXPECT_TRUE(logHas(log, c.line)) << log.text();
    }

    // A dictionary, then a reply that is not JSON: the list stays as it was.
    const std::vector<std::string> shown = idsOf(controller()->shownRows());
    const unsigned reloads = controller()->reloadCount();
    {
        ReportLog log;
        // The status is ok but info holds no rows. The list keeps the hundred rows of the last
        // case, and no reload happens.
        endpoints.serveBody(R"({"status":"ok","info":[]})");
        controller()->loadDataSource();
        ASSERT_TRUE(framesUntil([&] { return logHas(log, "not a list of rows"); }));
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
    EXPECT_EQ(idsOf(controller()->shownRows()), shown);
    EXPECT_EQ(controller()->allRows()->count(), 100u);
    EXPECT_EQ(controller()->reloadCount(), reloads);
}

TEST_F(InfoListTest, AFailingEndpointIsAskedExactlyTwice)
{
    endpoints.serveRows(readyRows("f", 2));
    // Failures are queued for far more requests than the list makes, so the first request and its
    // single retry both fail.
    endpoints.failNext(100);
    ReportLog log;
    open();
    ASSERT_TRUE(framesUntil([&] { return logHas(log, "not asked again"); }));
    // Thirty more frames show that no third request follows the "not asked again" line.
    frames(30);
    EXPECT_EQ(endpoints.requestCount(), 2u);
    EXPECT_EQ(controller()->retryCount(), 1);
    EXPECT_EQ(controller()->allRows()->count(), 0u);
    EXPECT_EQ(controller()->reloadCount(), 0u);

    // A later load that succeeds shows the rows.
    endpoints.failNext(0);
    controller()->loadDataSource();
    ASSERT_TRUE(framesUntil([&] { return controller()->shownRows()->count() == 2; }));
    EXPECT_EQ(controller()->retryCount(), 0);
}

TEST_F(InfoListTest, TheNewsStoreDecidesWhichRowsShow)
{
    const std::string picture = cachedPicture("news");
    auto dated = [&](const std::string& id, const std::string& date) {
        Json::Value row = endpoints.row(id, "News " + id, date);
        row["imageURL"] = picture;
        return row;
    };
    AdRecordManager* store = AdRecordManager::shareAdRecordManager();
    struct Case {
        const char* name;
        int newRows;
        bool usedRowShown;
    };
    // The store fills the list with older messages up to eight.
    const Case cases[] = {
        { "a used row among few new ones", 2, true },
        { "a used row after eight new ones", 8, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = std::to_string(c.newRows) + "-";
        Json::Value rows(Json::arrayValue);
        std::vector<std::string> fresh;
        for (int i = 0; i < c.newRows; ++i) {
            fresh.push_back(prefix + "new" + std::to_string(i));
            // Every new row is dated after the used row.
            rows.append(dated(fresh.back(), "2026-12-1" + std::to_string(i % 10) + " 10:00"));
        }
        const std::string used = prefix + "used";
        const Json::Value usedRow = dated(used, "2026-01-01 10:00");
        rows.append(usedRow);
        // The used row is stored and marked used before the reply arrives, while the new rows are
        // absent from the store.
        ASSERT_TRUE(store->saveAdRecord(usedRow));
        ASSERT_TRUE(store->setRecordIsUsed(used));
        for (const std::string& id : fresh) {
            ASSERT_FALSE(store->isAdIsExistInDataBase(id));
        }
        endpoints.serveRows(rows);

        std::vector<std::string> expected = fresh;
        if (c.usedRowShown) {
            expected.push_back(used);
        }
        ASSERT_TRUE(openUntilRows(static_cast<unsigned>(expected.size())));
        EXPECT_EQ(idsOf(controller()->shownRows()), expected);
        for (unsigned i = 0; i < controller()->shownRows()->count(); ++i) {
            const auto& row
                = static_cast<SWSpriteLabelCellDataModelCPP*>(controller()->shownRows()->objectAtIndex(i))->getCellDataModel();
            // Only rows the store did not already know are flagged new.
            EXPECT_EQ(row->isNewMessage(), row->adID() != used) << row->adID();
            EXPECT_TRUE(store->isAdIsExistInDataBase(row->adID())) << row->adID() << " saved";
        }

        // The same reply again: the rows stay new, and are not stored twice.
        ASSERT_TRUE(openUntilRows(static_cast<unsigned>(expected.size())));
        EXPECT_EQ(idsOf(controller()->shownRows()), expected);
        RecordStore file;
        // Opens the store's file directly, so the counts come from the saved records themselves.
        ASSERT_EQ(file.open(AdRecordManager::storePath(), [](RecordStore&) { return true; }),
            RecordStore::OpenResult::Opened);
        for (const std::string& id : fresh) {
            RecordStore::Statement count = file.prepare("select count(*) as n from AdRecord where adID = :id");
            count.bind("id", id);
            ASSERT_TRUE(count.step());
            // Each new row has exactly one record after two identical replies.
            EXPECT_EQ(count.integerAt("n"), 1) << id;
        }
    }
}

TEST_F(InfoListTest, OnACellularNetworkNoPictureIsFetchedAndNoRowShows)
{
    // Overrides the fixture's wifi setting for this test only.
    ScopedEnv cellular { "VELORIN_SETTING_NetworkStatus", "cellular" };
    Json::Value rows(Json::arrayValue);
    for (const char* id : { "a", "b", "c" }) {
        endpoints.servePicture(id);
        rows.append(endpoints.row(id));
    }
    endpoints.serveRows(rows);
    ASSERT_TRUE(openUntilRows(3));
    frames(30);
    EXPECT_EQ(endpoints.pictureRequestCount(), 0u);
    // With no picture fetched, no row becomes ready to show.
    EXPECT_EQ(controller()->shownRows()->count(), 0u);
    EXPECT_EQ(controller()->allRows()->count(), 3u) << "counted among all rows";
}

TEST_F(InfoListTest, NumbersComeAsJsonNumbersOrDecimalTextAndColoursKeepTheirLowByte)
{
    struct Case {
        const char* json;
        int value;
    };
    // JSON numbers and decimal text both count; 2.9 is cut to 2. Text with trailing letters or a
    // leading space gives 0. So does a value outside the int range, and so does any value that is
    // not a number or text.
    const Case cases[] = {
        { "12", 12 },
        { "\"12\"", 12 },
        { "\"-7\"", -7 },
        { "2.9", 2 },
        { "\"12abc\"", 0 },
        { "\" 12\"", 0 },
        { "\"99999999999\"", 0 },
        { "1e300", 0 },
        { "true", 0 },
        { "null", 0 },
        { "{}", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Json::Value value;
        ASSERT_TRUE(JsonParse::parse(std::string("[") + c.json + "]", JsonParse::Syntax::Strict, value, "case"));
        EXPECT_EQ(SWSpriteLabelCellDataModel::integerOf(value[0]), c.value);
    }

    Json::Value row;
    ASSERT_TRUE(JsonParse::parse(R"({"cellType":"3","sortIndex":5,"title":"T","adID":"x",
        "actionParameter":"https://a.example/x","titleColor":{"Red":300,"Green":"-1","Blue":"blue"},
        "messageColor":"red","imageURL":""})",
        JsonParse::Syntax::Strict, row, "row"));
    const SWSpriteLabelCellDataModel model(row);
    EXPECT_EQ(model.getCellType(), 3);
    EXPECT_EQ(model.sortIndex(), 5);
    // Each channel keeps its low byte: Red 300 is 300 − 256 = 44, and Green "-1" becomes 255. Blue
    // "blue" is not a number, so it gives 0.
    EXPECT_EQ(model.titleColor(), (engine2d::ccColor3B { 44, 255, 0 }));
    // A colour given as text rather than an object is black.
    EXPECT_EQ(model.messageColor(), (engine2d::ccColor3B { 0, 0, 0 }));
    EXPECT_EQ(model.getURLValue(), "https://a.example/x");
    // An empty picture URL leaves the row not ready.
    EXPECT_FALSE(model.isDataReady());
}

TEST_F(InfoListTest, TheListDrawsItsRowsAndATapOpensOnlyWebAddresses)
{
    const Rgba pictureColour { 230, 40, 40, 255 };
    const std::string picture = cachedPicture("red", pictureColour);
    struct Case {
        const char* address;
        bool opens;
    };
    // Only http and https addresses open, whatever the case of the scheme.
    const Case cases[] = {
        { "https://news.example.com/a", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "HTTP://news.example.com/b", true },
    };
    Json::Value rows(Json::arrayValue);
    for (const Case& c : cases) {
        Json::Value row = endpoints.row("row" + std::to_string(rows.size()), "Headline");
        row["imageURL"] = picture;
        row["actionParameter"] = c.address;
        // Pure green titles let the pixel count below pick them out from the red picture.
        row["titleColor"] = Json::Value(Json::objectValue);
        row["titleColor"]["Red"] = 40;
        row["titleColor"]["Green"] = 255;
        row["titleColor"]["Blue"] = 40;
        rows.append(row);
    }
    endpoints.serveRows(rows);
    ASSERT_TRUE(openUntilRows(4));
    frames(30);

    const CCSize cell = cellSize();
    // The first row is the top one: its picture square at the left, its
    // title in green at the top right.
    const float top = kTableY + cell.height * 3;
    draw(scene);
    const int margin = static_cast<int>(cell.height * 0.1f);
    // With a 70-pixel row the margin is 7 and the picture side 56. The sample then falls at x = 20
    // + 7 + 28 = 55 and y = 250 − 35 = 215, the picture's centre.
    const int side = static_cast<int>(cell.height) - 2 * margin;
    EXPECT_TRUE(near(gl.pixel(static_cast<int>(kTableX) + margin + side / 2, static_cast<int>(top - cell.height / 2)),
        pictureColour, 8));
    auto greenPixels = [&](int fromY, int toY) {
        int count = 0;
        for (int y = fromY; y < toY; ++y) {
            // Columns from just right of the picture to the cell's right edge, where the title is
            // drawn.
            for (int x = static_cast<int>(kTableX) + side + 2 * margin; x < static_cast<int>(kTableX + cell.width); ++x) {
                const Rgba p = gl.pixel(x, y);
                count += p.g > 180 && p.r < 120 && p.b < 120;
            }
        }
        return count;
    };
    EXPECT_GT(greenPixels(static_cast<int>(top - cell.height / 2), static_cast<int>(top)), 20) << "the title";
    // The band just above the table must hold no title pixels.
    EXPECT_EQ(greenPixels(static_cast<int>(top + 2), static_cast<int>(top + 30)), 0) << "nothing above the table";

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].address);
        SWTableView* table = controller()->tableView();
        // Rows below the third are scrolled into view by a drag first.
        if (i == 3) {
            // Dragging up by one row height brings the fourth row into the table.
            finger::swipe(CCPoint(kTableX + 100, kTableY + 20), CCPoint(kTableX + 100, kTableY + 20 + cell.height));
            ASSERT_NE(table->cellAtIndex(3), nullptr) << "laid out as the finger moved";
        }
        // The row's centre moves with the content offset. Before the drag that offset equals the
        // minimum, so the correction is zero.
        const float rowCentre = top - cell.height * (static_cast<float>(i) + 0.5f) + table->getContentOffset().y
            - table->minContainerOffset().y;
        ReportLog log;
        finger::tap(CCPoint(kTableX + cell.width / 2, rowCentre));
        // A tap on a web address leaves a line with "not opening URL " and that address. Each of
        // the other addresses leaves a different single line.
        EXPECT_EQ(logHas(log, std::string("not opening URL ") + cases[i].address), cases[i].opens) << log.text();
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

} // namespace
