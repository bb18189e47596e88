#include "assets/bundle/Layouts.h"

#include "assets/bundle/Bundle.h"
#include "assets/bundle/Sheets.h"

#include <algorithm>
#include <variant>

namespace assets {

namespace {

    // Positions are given against the visible rectangle's reference points
    // (1 bottom-left, 2 bottom centre, 3 bottom-right, 5 centre, 7 top-left,
    // 8 top centre, 9 top-right), so one layout fits the phone and the tablet.
    enum Ref { BottomLeft = 1, Bottom = 2, BottomRight = 3, Centre = 5, TopLeft = 7, Top = 8, TopRight = 9 };

    // The click hook every layout button calls on the layout's root.
    constexpr const char* kClick = "onMenuItemClicked";

    struct Art {
        std::string sheet; // empty: a file of its own
        Picture picture;
    };

    struct Collection {
        std::vector<LayoutFile> files;
        std::vector<Art> art;
    };

    class Builder {
    public:
        explicit Builder(std::vector<Art>& art)
            : m_art(art)
        {
        }

        static LayoutNode place(LayoutNode node, Ref ref, double x, double y)
        {
            node.set("refPointType", static_cast<int>(ref));
            node.set("positionRelative", layoutPoint(x, y));
            return node;
        }

        static LayoutNode member(LayoutNode node, const std::string& name)
        {
            node.set("memberVarAssignmentType", 1);
            node.set("memberVarAssignmentName", name);
            return node;
        }

        static LayoutNode tagged(LayoutNode node, int tag) { return node.set("tag", tag); }

        // A screen-sized layer of the custom class (none when empty).
        static LayoutNode root(const std::string& customClass)
        {
            LayoutNode node("CCLayer");
            node.set("contentSize", layoutSize(480, 320));
            if (!customClass.empty()) {
                node.set("customClass", customClass);
            }
            return node;
        }

        // A marker whose position the screen reads.
        static LayoutNode spot(const std::string& name, Ref ref, double x, double y)
        {
            return member(place(LayoutNode("CCNode"), ref, x, y), name);
        }

        static LayoutNode menu(int tag = -1)
        {
            LayoutNode node("CCMenu");
            node.set("contentSize", layoutSize(480, 320));
            return tagged(node, tag);
        }

        // A sprite showing a frame of the sheet; a width of 0 uses a frame the
        // sheet already has for other screens.
        LayoutNode frame(const std::string& sheet, const std::string& name, double width = 0,
            double height = 0, const std::string& text = {})
        {
            record(sheet, name, width, height, text);
            LayoutNode node("CCSprite");
            node.set("spriteFramesFile", sheet + ".plist");
            node.set("spriteFile", name);
            return node;
        }

        // A sprite showing a picture file of its own.
        LayoutNode file(
            const std::string& name, double width = 0, double height = 0, const std::string& text = {})
        {
            record("", name, width, height, text);
            LayoutNode node("CCSprite");
            node.set("spriteFile", name);
            return node;
        }

        // A title in the layouts' bitmap font; its text is not looked up by
        // language, so only layouts read under their plain names carry one.
        static LayoutNode label(const std::string& text)
        {
            LayoutNode node("CCLabelBMFont");
            node.set("string", text);
            node.set("fontFile", std::string(kCaptionFont) + ".fnt");
            return node;
        }

        // A button from the sheet's "<stem>_1.png" (normal) and "<stem>_2.png"
        // (pressed) frames, calling the root's click hook with its tag.
        LayoutNode item(const std::string& sheet, const std::string& stem, int tag, double width,
            double height, const std::string& text = {})
        {
            const std::string normal = stem + "_1.png", pressed = stem + "_2.png";
            record(sheet, normal, width, height, text);
            record(sheet, pressed, width, height, text);
            LayoutNode node("CCMenuItemImage");
            node.set("spriteFramesFile", sheet + ".plist");
            node.set("spriteFileNormal", normal);
            node.set("spriteFileSelected", pressed);
            node.set("spriteFileDisabled", normal);
            node.set("target", 1);
            node.set("selector", kClick);
            return tagged(node, tag);
        }

    private:
        void record(const std::string& sheet, const std::string& name, double width, double height,
            const std::string& text)
        {
            if (width <= 0) {
                return;
            }
            const bool known = std::any_of(
                m_art.begin(), m_art.end(), [&](const Art& a) { return a.picture.name == name; });
            if (!known) {
                m_art.push_back({ sheet, interfacePicture(name, width, height, text) });
            }
        }

        std::vector<Art>& m_art;
    };

    using B = Builder;

    Layout loading(Builder& b)
    {
        // The bar and its caption are revealed by cutting their texture
        // rectangles, so both are pictures of their own, anchored at their
        // left edge so that they grow from it.
        const PlistValue leftMiddle = layoutPoint(0, 0.5);
        LayoutNode root = B::root("LoadingLayer");
        root.add(B::place(b.file("loading_bar_bg.png", 304, 24), Bottom, 0, 60));
        root.add(B::member(
            B::place(b.file("loading_bar.png", 296, 16), Bottom, -148, 60).set("anchorPoint", leftMiddle),
            "progressBar"));
        root.add(B::member(B::place(b.file("loading_text.png", 160, 30, "Loading..."), Bottom, -80, 96)
                               .set("anchorPoint", leftMiddle),
            "loadingText"));
        return Layout(root);
    }

    Layout scoreBar(Builder& b)
    {
        const std::string sheet = "UI_GameMenuLayer";
        LayoutNode root = B::root("ScoreBarLayer");
        root.add(B::place(b.frame(sheet, "ui_scorebar_bg.png", 480, 44, " "), Bottom, 0, 22));
        // The purse: a coin and the six cells of the coin counter (25 points
        // each from the counter's place), so that the digits read as a sum.
        root.add(B::place(b.frame(sheet, "ui_scorebar_purse.png", 178, 31, " "), TopLeft, 95, -104.5));

        LayoutNode buttons = B::menu();
        buttons.add(B::member(
            B::place(b.item(sheet, "ui_scorebar_coin", 3, 56, 40, "Shop"), Bottom, -200, 22), "moneyItem"));
        LayoutNode pause("CCMenuItemImage");
        pause.set("spriteFramesFile", sheet + ".plist");
        pause.set("spriteFileNormal", "ui_button_01.png").set("spriteFileSelected", "ui_button_02.png");
        pause.set("spriteFileDisabled", "ui_button_01.png")
            .set("target", 1)
            .set("selector", kClick)
            .set("tag", 1);
        buttons.add(B::member(B::place(pause, TopRight, -30, -25), "menuItemPause"));
        buttons.add(B::place(b.item(sheet, "ui_scorebar_weapon", 8, 56, 40, "Shells"), Bottom, 160, 22));
        root.add(buttons);

        LayoutNode moreGames = B::member(B::menu(), "m_moreGameMenu");
        moreGames.add(
            B::member(B::place(b.item(sheet, "ui_scorebar_more", 2, 70, 32, "More games"), TopLeft, 45, -22),
                "m_moreGame"));
        root.add(moreGames);

        const struct {
            const char* name;
            Ref ref;
            double x, y;
        } spots[] = {
            // The backpack stands in a column over the shop button: gems,
            // lasers and the shell button, each count at its corner, the
            // weapon-type chooser opening to the right of the shell button.
            { "m_ArmsPoint", BottomRight, -40, 70 },
            { "m_PropPoing", BottomLeft, 40, 128 },
            { "m_LaserNumPoing", BottomLeft, 64, 114 },
            { "m_DiamondPoing", BottomLeft, 40, 178 },
            { "m_GemNumPoint", BottomLeft, 64, 164 },
            { "m_maskSpLabel", BottomLeft, 64, 64 },
            // The coin counter in the top-left column, below the player's
            // panel and the special-fish clock (which stands lower on a
            // tablet), above the backpack, in the purse's six cells.
            { "m_BulletsPoint", TopLeft, 30, -118 },
            // The refill countdown, its coin and "+5" on their right,
            // above the cannon's level buttons.
            { "m_DownTimePoint", Bottom, -120, 62 },
            { "m_TiShiPoint", Bottom, -200, 22 },
            { "m_ButtonItem", TopRight, -75, -25 },
            { "m_ButtonItem1", TopRight, -120, -25 },
            { "m_ButtonItem2", TopRight, -165, -25 },
            { "m_SuperLabel", BottomRight, -40, 20 },
            { "m_maskSp", BottomLeft, 40, 78 },
            { "m_spriteAndPoint", BottomLeft, 66, 78 },
            { "m_liZiPoint0", Bottom, -200, 22 },
        };
        for (const auto& s : spots) {
            root.add(B::spot(s.name, s.ref, s.x, s.y));
        }

        // Two sets of gear wheels and a chain in the gap of the top row: on a
        // phone that gap runs from the player's panel (to 165) to the notice
        // button (from 294), so the sets stand clear of both.
        const char* wheels[2][4] = { { "m_yaLun0", "m_yaLun1", "m_yaLun2", "m_tieLian" },
            { "m_yaLun00", "m_yaLun11", "m_yaLun22", "m_tieLian1" } };
        for (int set = 0; set < 2; ++set) {
            const double x = set == 0 ? -36 : 24;
            for (int i = 0; i < 3; ++i) {
                root.add(B::member(
                    B::place(b.frame(sheet, "ui_yalun_01.png", 20, 20, " "), Top, x + (i - 1) * 16, -10),
                    wheels[set][i]));
            }
            root.add(B::member(
                B::place(b.frame(sheet, "ui_tielian_01.png", 44, 6, " "), Top, x, -22), wheels[set][3]));
        }
        return Layout(root);
    }

    Layout userInfo(Builder& b)
    {
        const std::string sheet = "UI_GameMenuLayer";
        LayoutNode root = B::root("UserInfoLayerBase");
        root.add(B::place(b.frame(sheet, "ui_userinfo_bg.png", 150, 40, " "), TopLeft, 90, -24));
        LayoutNode buttons = B::menu();
        buttons.add(B::member(B::place(b.item(sheet, "ui_userinfo_ach", 1, 34, 34, "Ach"), TopLeft, 24, -24),
            "btnShowAchievements"));
        root.add(buttons);
        root.add(B::spot("m_LevelPoint", TopLeft, 60, -24));
        root.add(B::spot("m_TitlePoint", TopLeft, 120, -24));
        return Layout(root);
    }

    // The pause menu of a game: tag 4 holds the buttons (the back key needs
    // it), 81 the background, 123 the resumed mark; the options panel removes
    // all three.
    Layout pauseMenu(Builder& b, const std::string& sheet, bool fight)
    {
        // Each sheet has its own frames: one frame name lives in one sheet.
        const std::string p = fight ? "ui_fightpause_" : "ui_pause_";
        LayoutNode root = B::root("PauseMenuLayer");
        // The single-player panel is taller than its buttons for its title;
        // the two-player game shows its own board in its place, not both.
        LayoutNode board = B::tagged(
            B::member(B::place(b.frame(sheet, p + "bg.png", 220, 280, " "), Centre, 0, 0), "menuBg"), 81);
        root.add(board.set("visible", !fight));
        LayoutNode fightBg = B::member(
            B::place(b.frame(sheet, p + "fight_bg.png", 220, 200, " "), Centre, 0, 0), "_fightMenuBg");
        root.add(fightBg.set("visible", fight));

        LayoutNode buttons = B::tagged(B::menu(), 4);
        // The two-player board's three buttons stand evenly inside its
        // frame, clear of its top and bottom borders.
        const double top = fight ? 55 : 70;
        buttons.add(B::member(
            B::place(b.item(sheet, p + "resume", 1, 150, 40, "Resume"), Centre, 0, top), "m_backButton"));
        if (fight) {
            buttons.add(B::place(b.item(sheet, p + "restart", 2, 150, 40, "Restart"), Centre, 0, 0));
            buttons.add(B::place(b.item(sheet, p + "mainmenu", 5, 150, 40, "Main menu"), Centre, 0, -55));
        } else {
            buttons.add(B::place(b.item(sheet, p + "mainmenu", 2, 150, 40, "Main menu"), Centre, 0, 15));
            buttons.add(B::place(b.item(sheet, p + "stages", 3, 150, 40, "Stages"), Centre, 0, -40));
            buttons.add(B::place(b.item(sheet, p + "options", 4, 150, 40, "Options"), Centre, 0, -95));
        }
        root.add(buttons);
        if (!fight) {
            root.add(B::place(B::label("Paused"), Centre, 0, 114));
        }
        LayoutNode resumed = B::member(
            B::place(b.frame(sheet, p + "resumed.png", 150, 40, "Resuming"), Centre, 0, top), "m_backSp");
        root.add(B::tagged(resumed.set("visible", false), 123));
        return Layout(root);
    }

    Layout gameOver(Builder& b)
    {
        const std::string sheet = "UI_GameMenuText";
        LayoutNode root = B::root("GameOverLayer");
        root.add(B::place(b.frame(sheet, "ui_gameover_bg.png", 240, 150, " "), Centre, 0, 0));
        root.add(B::place(B::label("Game over"), Centre, 0, 40));
        // Sparkles rising over the panel while it is shown.
        LayoutNode sparkles("CCParticleSystem");
        sparkles.set("spriteFile", "particle_lizi_lihua_02.png");
        sparkles.set("totalParticles", 40).set("emissionRate", 20.0).set("life", 1.5).set("lifeVar", 0.5);
        sparkles.set("posVar", layoutPoint(110, 10)).set("angle", 90).set("angleVar", 20);
        sparkles.set("speed", 40).set("speedVar", 15).set("startSize", 14).set("endSize", 4);
        sparkles.set("startColor", layoutColor4(1, 0.85, 0.3, 1))
            .set("endColor", layoutColor4(1, 0.6, 0.2, 0));
        sparkles.set("blendFunc", layoutBlendFunc(770, 1));
        root.add(B::place(sparkles, Centre, 0, -70));
        LayoutNode buttons = B::menu();
        buttons.add(
            B::member(B::place(b.item(sheet, "ui_gameover_restart", 1, 100, 36, "Again"), Centre, -55, -45),
                "restartItem"));
        buttons.add(
            B::member(B::place(b.item(sheet, "ui_gameover_menu", 2, 100, 36, "Main menu"), Centre, 55, -45),
                "mainMenuItem"));
        root.add(buttons);
        return Layout(root);
    }

    Layout shop(Builder& b)
    {
        // The tabs stand at the sides of the top row with the jackpot's
        // slot between them, where the shop's jackpot counter rolls (its
        // digits start at (239, 237) of the phone's screen); the item
        // list's cells fill the middle.
        const std::string sheet = "UI_GameShopLayer", text = "UI_ShopText";
        LayoutNode root = B::root("ShopLayer");
        root.add(B::place(b.frame(sheet, "ui_shop_panel.png", 440, 290, " "), Centre, 0, 0));
        root.add(B::place(b.frame(text, "fonts_shop_title.png", 160, 32, "Shop"), Centre, 0, 130));

        LayoutNode buttons = B::menu();
        buttons.add(B::member(
            B::place(b.item(sheet, "ui_shop_close", 1, 36, 36, "X"), Centre, 200, 125), "m_backButton"));
        buttons.add(B::member(
            B::place(b.item(sheet, "ui_shop_tab_coin", 2, 110, 34, " "), Centre, -140, 95), "m_jinBiButton"));
        buttons.add(B::member(
            B::place(b.item(sheet, "ui_shop_tab_weapon", 3, 110, 34, " "), Centre, 140, 95), "m_wuQiButton"));
        root.add(buttons);
        // The tab captions over the buttons, and the marks of the open tab.
        root.add(B::place(b.frame(text, "fonts_shop_coins.png", 90, 24, "Coins"), Centre, -140, 95));
        root.add(B::place(b.frame(text, "fonts_shop_weapons.png", 90, 24, "Weapons"), Centre, 140, 95));
        root.add(
            B::member(B::place(b.frame(sheet, "ui_shop_tab_mark_coin.png", 110, 6, " "), Centre, -140, 74),
                "m_jinBiSprite"));
        root.add(
            B::member(B::place(b.frame(sheet, "ui_shop_tab_mark_weapon.png", 110, 6, " "), Centre, 140, 74),
                "m_wuQiSprite"));
        root.add(B::place(b.frame(text, "fonts_shop_jackpot.png", 90, 18, "Jackpot"), Centre, 23, 104));
        root.add(B::place(b.frame(sheet, "ui_shop_jackpot_slot.png", 66, 22, " "), Centre, 23, 84));
        root.add(B::member(
            B::place(b.frame(sheet, "ui_shop_arrow_left.png", 24, 40, "<"), Centre, -200, -10), "m_SpriteL"));
        root.add(B::member(
            B::place(b.frame(sheet, "ui_shop_arrow_right.png", 24, 40, ">"), Centre, 200, -10), "m_SpriteR"));
        LayoutNode closing = B::member(
            B::place(b.frame(sheet, "ui_shop_closing.png", 36, 36, "X"), Centre, 200, 125), "m_backSp");
        root.add(closing.set("visible", false));
        root.add(B::spot("m_JinBiPoint", Centre, 0, -10));
        root.add(B::spot("m_WuQiPoing", Centre, 0, -10));
        root.add(B::spot("m_JiangLiPoing", Centre, 23, 84));
        root.add(B::spot("m_ShopLabel", Centre, -120, -125));
        root.add(B::spot("m_ShopMaxLabel", Centre, 120, -125));
        return Layout(root);
    }

    Layout settings(Builder& b)
    {
        const std::string sheet = "UI_GamePauseLayer";
        LayoutNode root = B::root("OptionsLayer");
        root.add(B::place(b.frame(sheet, "ui_setting_bg.png", 300, 260, " "), Centre, 0, 0));
        root.add(B::place(b.frame(sheet, "ui_setting_title.png", 140, 30, "Options"), Centre, 0, 110));

        // One row each for sound effects, music and notices: its caption,
        // the volume track with its knob moving between the two ends (not
        // for notices), and an On/Off pair. The panel lights the half of a
        // pair that holds and dims the other; the notice pair is a lit
        // picture of the state and a button to the other state.
        const double rows[] = { 62, 22, -18 };
        const char* captions[] = { "Sound", "Music", "Notices" };
        constexpr double kOnX = 77, kOffX = 121;
        for (int row = 0; row < 3; ++row) {
            const double y = rows[row];
            root.add(B::place(b.frame(sheet,
                                  row == 0       ? "ui_setting_sound.png"
                                      : row == 1 ? "ui_setting_music.png"
                                                 : "ui_setting_notice.png",
                                  64, 24, captions[row]),
                Centre, -112, y));
            if (row < 2) {
                root.add(B::member(B::place(b.frame(sheet, "ui_setting_track.png", 110, 10, " "), Centre, -18, y),
                    row == 0 ? "m_SoundBj" : "m_MusicBj"));
                root.add(B::member(B::place(b.frame(sheet, "btn_music_sound_1.png"), Centre, 32, y),
                    row == 0 ? "m_Sound_Volume" : "m_Music_Volume"));
            }
        }
        root.add(B::spot("m_Volume_MinX", Centre, -68, 40));
        root.add(B::spot("m_Volume_MaxX", Centre, 32, 40));

        LayoutNode options = B::member(B::menu(), "optionalMenu");
        options.add(B::place(b.item(sheet, "ui_setting_effect_on", 5, 40, 26, "On"), Centre, kOnX, rows[0]));
        options.add(B::place(b.item(sheet, "ui_setting_effect_off", 6, 40, 26, "Off"), Centre, kOffX, rows[0]));
        options.add(B::place(b.item(sheet, "ui_setting_music_on", 7, 40, 26, "On"), Centre, kOnX, rows[1]));
        options.add(B::place(b.item(sheet, "ui_setting_music_off", 8, 40, 26, "Off"), Centre, kOffX, rows[1]));
        // Notices on: "On" is lit and "Off" (tag 3) turns them off; notices
        // off: "Off" is lit and "On" (tag 4) turns them on.
        options.add(B::member(
            B::place(b.item(sheet, "ui_setting_notice_off", 3, 40, 26, "Off"), Centre, kOffX, rows[2]),
            "noticeOffItem"));
        options.add(B::member(
            B::place(b.item(sheet, "ui_setting_notice_on", 4, 40, 26, "On"), Centre, kOnX, rows[2]),
            "noticeOnItem"));
        options.add(B::member(
            B::place(b.item(sheet, "ui_setting_back", 9, 36, 36, "X"), Centre, 135, 110), "m_backButton"));
        options.add(B::member(
            B::place(b.item(sheet, "ui_setting_notice_lit_on", 0, 40, 26, "On"), Centre, kOnX, rows[2]),
            "m_btn_off"));
        options.add(B::member(
            B::place(b.item(sheet, "ui_setting_notice_lit_off", 0, 40, 26, "Off"), Centre, kOffX, rows[2]),
            "m_btn_on"));
        root.add(options);
        // About and help reset: only on the main menu; play removes tag 802.
        LayoutNode menuOnly = B::tagged(B::menu(), 802);
        menuOnly.add(B::place(b.item(sheet, "ui_setting_about", 1, 100, 30, "About"), Centre, -60, -100));
        menuOnly.add(B::place(b.item(sheet, "ui_setting_help", 2, 100, 30, "Reset help"), Centre, 60, -100));
        root.add(menuOnly);
        LayoutNode closing = B::member(
            B::place(b.frame(sheet, "ui_setting_closing.png", 36, 36, "X"), Centre, 135, 110), "m_backSp");
        root.add(closing.set("visible", false));
        return Layout(root);
    }

    Layout startMenu(Builder& b)
    {
        constexpr double kSideFoot = 58;
        const std::string sheet = "UI_GameStartMenuLayer";
        LayoutNode root = B::root("StartMenuLayer");
        LayoutNode main = B::tagged(B::member(B::menu(), "startMenu"), 997);
        main.add(B::member(
            B::place(b.item(sheet, "ui_start_play", 1, 150, 50, "Play"), Centre, 0, -10), "newGameItem"));
        main.add(
            B::member(B::place(b.item(sheet, "ui_start_stages", 2, 130, 40, "Stages"), Centre, -125, -70),
                "sceneItem"));
        main.add(
            B::member(B::place(b.item(sheet, "ui_start_versus", 3, 130, 40, "2 players"), Centre, 125, -70),
                "fightItem"));
        const struct {
            const char* member;
            const char* stem;
            int tag;
            const char* text;
            double x;
        } bottom[] = { { "achieveItem", "ui_start_ach", 4, "Trophies", -90 },
            { "rankItem", "ui_start_rank", 5, "Ranking", -30 },
            { "helpItem", "ui_start_help", 6, "Help", 30 },
            { "settingItem", "ui_start_setting", 7, "Options", 90 } };
        // Each with its caption under its pictogram, 4 points apart.
        for (const auto& item : bottom) {
            main.add(
                B::member(B::place(b.item(sheet, item.stem, item.tag, 56, 50, item.text), Bottom, item.x, 30),
                    item.member));
        }
        // The side menus and their toggles: promotion, mail and the three
        // shares on the left; the other screens on the right. The side
        // items start folded away (scale 0); the toggles unfold them. The
        // columns start above the version label in the bottom-right corner
        // and stay clear of the stages and two-player buttons when open.
        // The left column gives gifts, mail and the shares; the right one
        // the other screens again.
        main.add(B::place(b.item(sheet, "ui_start_left", 20, 44, 50, "Share"), BottomLeft, 28, kSideFoot));
        main.add(B::place(b.item(sheet, "ui_start_right", 21, 44, 50, "More"), BottomRight, -28, kSideFoot));
        const struct {
            const char* stem;
            int tag;
            const char* text;
        } left[] = { { "ui_start_promo", 8, "Gift" }, { "ui_start_mail", 12, "Mail" },
            { "ui_start_weibo", 9, "Weibo" }, { "ui_start_twitter", 10, "Twitter" },
            { "ui_start_facebook", 11, "Facebook" } };
        for (int i = 0; i < 5; ++i) {
            main.add(B::member(B::place(b.item(sheet, left[i].stem, left[i].tag, 40, 40, left[i].text),
                                   BottomLeft, 28, kSideFoot + 46 + 44 * i),
                i == 0 ? std::string("itemSprite") : "itemSprite" + std::to_string(i))
                         .set("scaleX", 0.0)
                         .set("scaleY", 0.0));
        }
        const struct {
            const char* stem;
            int tag;
            const char* text;
        } right[] = { { "ui_start_side_ach", 4, "Ach" }, { "ui_start_side_rank", 5, "Rank" },
            { "ui_start_side_help", 6, "Help" }, { "ui_start_side_setting", 7, "Set" } };
        for (int i = 0; i < 4; ++i) {
            main.add(B::member(B::place(b.item(sheet, right[i].stem, right[i].tag, 40, 40, right[i].text),
                                   BottomRight, -28, kSideFoot + 46 + 44 * i),
                "itemSprite" + std::to_string(i + 5))
                         .set("scaleX", 0.0)
                         .set("scaleY", 0.0));
        }
        // The screen makes these two items transparent: hidden, they take no
        // taps where nothing is drawn (mail and settings have their own
        // buttons).
        main.add(B::member(
            B::place(b.item(sheet, "ui_start_mail_area", 12, 40, 40, " "), TopLeft, 28, -28), "m_mailSp")
                     .set("visible", false));
        main.add(
            B::member(B::place(b.item(sheet, "ui_start_setting_area", 7, 40, 40, " "), TopRight, -28, -28),
                "m_sttingSp")
                .set("visible", false));
        root.add(main);

        const struct {
            Ref ref;
            double x, y;
        } sparkles[] = { { Top, -120, -60 }, { Top, 120, -60 }, { Centre, -170, 40 }, { Centre, 170, 40 },
            { Bottom, -170, 90 }, { Bottom, 170, 90 } };
        for (int i = 0; i < 6; ++i) {
            root.add(B::spot(
                "m_lizhi" + std::to_string(i + 1) + "_Point", sparkles[i].ref, sparkles[i].x, sparkles[i].y));
        }
        return Layout(root);
    }

    Layout shareImage(Builder& b)
    {
        const std::string sheet = "UI_GameTipText";
        LayoutNode root = B::root("ShareImageLayer");
        root.add(B::place(b.frame(sheet, "ui_share_bg.png", 300, 220, " "), Centre, 0, 0));
        // Re-made from the snapshot by the screen; a frame until then.
        root.add(
            B::member(B::place(b.frame(sheet, "ui_share_preview.png", 200, 130, "Snapshot"), Centre, 0, 25),
                "pPreview"));
        LayoutNode buttons = B::menu();
        buttons.add(B::member(
            B::place(b.item(sheet, "ui_share_cancel", 0, 36, 36, "X"), Centre, 135, 95), "itemCancel"));
        buttons.add(
            B::member(B::place(b.item(sheet, "ui_share_facebook", 1, 80, 32, "Facebook"), Centre, -90, -75),
                "itemFacebook"));
        buttons.add(B::member(
            B::place(b.item(sheet, "ui_share_twitter", 2, 80, 32, "Twitter"), Centre, 0, -75), "itemTwiter"));
        buttons.add(B::place(b.item(sheet, "ui_share_weibo", 3, 80, 32, "Weibo"), Centre, 90, -75));
        root.add(buttons);
        return Layout(root);
    }

    Layout howToPlay(Builder& b)
    {
        // The header of the help screen: its title only. (The rank title
        // beside the level is one of the screen's sample HUD items.)
        LayoutNode root("CCNode");
        root.add(b.file("howtoplay_title.png", 180, 34));
        return Layout(root);
    }

    const Collection& collection()
    {
        static const Collection all = [] {
            Collection c;
            Builder b(c.art);
            c.files = {
                { "GUI_Loading.ccb", loading(b) },
                { "GUI_GameScoreBar.ccb", scoreBar(b) },
                { "GUI_GameUserInfo.ccb", userInfo(b) },
                { "GUI_PauseMenuLayer.ccb", pauseMenu(b, "UI_GamePauseLayer", false) },
                { "GUI_FightPauseMenu.ccb", pauseMenu(b, "UI_GameMenuText", true) },
                { "GUI_GameOver.ccb", gameOver(b) },
                { "GUI_GameShopLayer.ccb", shop(b) },
                { "GUI_Setting.ccb", settings(b) },
                { "GUI_GameStartMenuLayer.ccb", startMenu(b) },
                { "GUI_ShareImage.ccb", shareImage(b) },
                { "GUI_HowToPlay.ccb", howToPlay(b) },
            };
            return c;
        }();
        return all;
    }

    // Every length of a layout node and its children times the factor.
    PlistValue scaledPair(const PlistValue& value, double factor)
    {
        const auto* pair = std::get_if<PlistArray>(&value.value);
        if (!pair || pair->size() != 2) {
            return value;
        }
        PlistArray out;
        for (const PlistValue& part : *pair) {
            const auto* real = std::get_if<double>(&part.value);
            out.push_back(real ? PlistValue(*real * factor) : part);
        }
        return out;
    }

    LayoutNode scaled(LayoutNode node, double factor)
    {
        const std::string captions = std::string(kCaptionFont) + ".fnt";
        for (auto& [key, value] : node.properties) {
            if (key == "position" || key == "positionRelative" || key == "contentSize" || key == "posVar") {
                value = scaledPair(value, factor);
            }
            const auto* font = std::get_if<std::string>(&value.value);
            if (key == "fontFile" && font && *font == captions) {
                value = std::string(kTabletCaptionFont) + ".fnt";
            }
        }
        for (LayoutNode& child : node.children) {
            child = scaled(std::move(child), factor);
        }
        return node;
    }

    // The tablet draws the layouts' art at twice the phone's points, so its
    // form of each layout ("<name>-ipadhd.ccb", read at every density) is
    // the phone's with its offsets, sizes and titles doubled: the phone's
    // arrangement, whole on the larger screen, with nothing overlapping
    // that stands apart on the phone.
    std::vector<LayoutFile> withTabletForms(const std::vector<LayoutFile>& phone)
    {
        std::vector<LayoutFile> all = phone;
        for (const LayoutFile& file : phone) {
            const size_t dot = file.name.rfind('.');
            Layout tablet = file.layout;
            tablet.nodeGraph = scaled(tablet.nodeGraph, 2);
            all.push_back({ file.name.substr(0, dot) + "-ipadhd" + file.name.substr(dot), tablet });
        }
        return all;
    }

} // namespace

const std::vector<LayoutFile>& bundleLayouts() { return collection().files; }

std::vector<Picture> layoutFrames(const std::string& sheetStem)
{
    std::vector<Picture> pictures;
    for (const Art& art : collection().art) {
        if (!art.sheet.empty() && art.sheet == sheetStem) {
            pictures.push_back(art.picture);
        }
    }
    return pictures;
}

std::vector<Picture> layoutFiles()
{
    std::vector<Picture> pictures;
    for (const Art& art : collection().art) {
        if (art.sheet.empty()) {
            pictures.push_back(art.picture);
        }
    }
    return pictures;
}

void writeLayoutsAndPictures(Output& out, const std::vector<LayoutFile>& layouts, const std::vector<Picture>& pictures)
{
    for (const LayoutFile& file : layouts) {
        out.write(file.name, plistXml(layoutDocument(file.layout)));
    }
    for (const Picture& picture : pictures) {
        writeImage(out, picture);
    }
}

void writeLayouts(Output& out) { writeLayoutsAndPictures(out, withTabletForms(bundleLayouts()), layoutFiles()); }

} // namespace assets
