/*
 * Writes the game's interface art through Output in a fixed order. First come the sprite sheets,
 * then the cannon sheet, the sea backgrounds, the standalone images, the full-screen pictures and
 * the platform images. Each sheet gathers the pictures for its listed frame names, adds the frames
 * its layouts draw from that it does not already list, then appends language variants for
 * localised frames. Most pictures come from pictureFor, which takes the interface's size for a
 * name and overrides the tablet size for five buttons. Cannons, seas and platform images are drawn
 * with their own sizes.
 */
#include "assets/bundle/Bundle.h"

#include "assets/bundle/Layouts.h"
#include "assets/bundle/Sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace assets {

namespace {

    using Names = std::vector<std::string>;

    // "<prefix><n><suffix>" for n from first to last, n printed with the format.
    Names series(const char* format, int first, int last)
    {
        // With format "Effect_plus_00%d.png" and 1 to 4, this gives Effect_plus_001.png to
        // Effect_plus_004.png. The result is empty when first > last, and snprintf cuts any name
        // past 95 characters. The format must take exactly one int.
        Names names;
        for (int n = first; n <= last; ++n) {
            char name[96];
            std::snprintf(name, sizeof name, format, n);
            names.push_back(name);
        }
        return names;
    }

    Names join(std::initializer_list<Names> groups)
    {
        // Groups are appended in order and duplicates are kept, so a sheet's frames follow the
        // order they are listed in.
        Names all;
        for (const Names& group : groups) {
            all.insert(all.end(), group.begin(), group.end());
        }
        return all;
    }

    Picture pictureFor(const std::string& name)
    {
        // interfaceSize fills in the name's width and height before the picture is drawn. The
        // table below then replaces only the tablet size for its five names; for example,
        // ui_button_65.png becomes 30 x 30 on the tablet.
        double width = 0, height = 0;
        interfaceSize(name, width, height);
        Picture picture = interfacePicture(name, width, height);
        // The cannon's level buttons stand 55 points (38 for two players)
        // from the tablet's edge, the main menu's lottery button 39 from its
        // left edge: doubled, they would hang off it.
        struct TabletSize {
            const char* name;
            double width, height;
        };
        static const TabletSize tablet[] = { { "ui_button_63.png", 64, 64 }, { "ui_button_64.png", 64, 64 },
            { "ui_button_65.png", 30, 30 }, { "ui_button_66.png", 30, 30 }, { "ui_menu_lottery.png", 72, 96 } };
        for (const TabletSize& t : tablet) {
            if (name == t.name) {
                picture.tabletWidth = t.width;
                picture.tabletHeight = t.height;
            }
        }
        return picture;
    }

    // The cannon of a level: bigger, with more barrels, as the level grows.
    Picture cannonPicture(const std::string& name, int level, bool firing, bool laser = false)
    {
        // Growth stops at level 8. Level 1 is 44 x 61.6, while levels 8 to 10 are all 72 x 100.8.
        const double size = 40 + 4 * std::min(level, 8);
        return { name, size, size * 1.4, [level, firing, laser](cairo_t* cr, double w, double h) {
                    drawCannon(cr, level, w, h, firing, laser);
                } };
    }

    std::vector<Picture> pictures(const Names& names)
    {
        // One picture per name, in the names' order.
        std::vector<Picture> all;
        for (const std::string& name : names) {
            all.push_back(pictureFor(name));
        }
        return all;
    }

    const std::vector<std::pair<std::string, Names>>& sheets()
    {
        // Built on the first call. Each pair is a sheet's stem and its frame names, and
        // writeInterface writes the sheets in this order. An empty list leaves the sheet to the
        // frames layoutFrames returns for it.
        static const std::vector<std::pair<std::string, Names>> list = {
            { "jindun",
                join({ series("jindun_40_0%d.png", 1, 4), series("jindun_50_0%d.png", 1, 4),
                    series("jindun_60_0%d.png", 1, 4) }) },
            { "caihong", series("caihong_%d.png", 1, 5) },
            { "effect",
                join({ series("Effect_plus_00%d.png", 1, 4), series("Effect_minus_00%d.png", 1, 4) }) },
            { "weaponLevinStorm", { "weaponLevinStorm.png" } },
            { "LevinStorm_xuli1", series("xl0%d.png", 1, 5) },
            { "LevinStorm_xuli2", series("x0%d.png", 1, 5) },
            { "help_ui", join({ series("finger_000%d.png", 1, 2), series("circle_000%d.png", 1, 6) }) },
            { "UI_GameMenuLayer",
                join({ { "ui_button_01.png", "ui_button_02.png", "ui_2p_001.png", "fonts_other_40.png",
                           "ui_main_LV.png", "ui_main_LV_1.png", "font_jiesuo_look.png", "zeltji.png",
                           "button_prop_001_1.png", "button_prop_001_2.png", "button_prop_wenhao_06_1.png",
                           "fonts_laser_num_01.png", "button_jinzhi.png", "ui_selectWeapon_square.png",
                           "button_jiguang_1.png", "button_jiguang_2.png", "button_normal_1.png",
                           "button_normal_2.png" },
                    series("Selected_Effects_%02d.png", 1, 8), series("ui_text_%d.png", 30, 40),
                    series("font_teach_0%d.png", 1, 4), series("button_prop_zidan_0%d_1.png", 1, 3),
                    series("button_prop_zidan_0%d_2.png", 1, 3), series("button_prop_zidan_0%d_1.png", 5, 6),
                    series("button_prop_zidan_0%d_2.png", 5, 6) }) },
            { "Item_NetEffects",
                join({ series("Effect_wenpon6_00%d.png", 1, 8), series("Effect_wenpon7_00%d.png", 1, 8),
                    series("JadePerch_Particles_0%d.png", 1, 5),
                    series("JadePerch_IN_Particles_0%d.png", 1, 5), series("GemDrop0%d.png", 1, 5),
                    series("texiao_daoju_baoshi_%02d.png", 1, 5) }) },
            // The rank title again, for the how-to-play screen that the
            // main menu opens before any sheet of play is loaded.
            { "UI_GameText", { "ui_high_wenzi.png", "ui_text_30.png" } },
            { "tutorial_uibox", series("tutorial_ui_text_3%d.png", 0, 6) },
            { "UI_GamePauseLayer",
                { "tiesuo.png", "ui_button_17.png", "ui_button_18.png", "btn_music_sound_1.png",
                    "btn_music_sound_2.png" } },
            { "UI_ChooseSceneText",
                join({ series("UI_select_topdes_%d_1.png", 1, 3),
                    { "UI_select_title_2.png", "UI_select_button_1.png", "UI_select_button_3.png",
                        "ui_teach_003_1.png", "ui_teach_003_2.png" } }) },
            { "UI_GameStartMenuLayer",
                { "ui_touming_sp.png", "button_other_032.png", "UI_selectStage_bg_0.png" } },
            { "UI_GameTipText", { "baoshi_tishi.png" } },
            { "UnlockStageLayer", { "fonts_other_010.png" } },
            { "ui_shop",
                join({ { "button_other_033_01.png", "fonts_shop_cunchu.png" },
                    series("ui_pur_buton_0%d-1.png", 1, 8), series("ui_pur_buton_0%d-2.png", 1, 8),
                    series("ui_shop_zidan_0%d_1.png", 1, 2), series("ui_shop_zidan_0%d_2.png", 1, 2) }) },
            { "SuperWeaponSelect", { "ui_lightning_1.png" } },
            { "AchieveIconTP",
                join({ series("icon_ach_%03d.png", 1, 47), series("icon_ach_%03d_gray.png", 1, 47) }) },
            { "texiao_exp", series("texiao_exp_%d.png", 1, 5) },
            { "IpodPlayer_ui",
                { "cd_bg.png", "play_cd.png", "pause_cd.png", "next_cd.png", "tm33.png", "lonely.png",
                    "tm33_bg.png", "shadow.png", "glow.png", "ISO_bg.png", "ISO_bg_jp.png", "ipod.png",
                    "ipod_shadow.png", "ipod_glow.png", "cd_upbg_0.png", "cd_upbg_2.png" } },
            { "IpodPlayer_ui_1", { "CD-1.png", "CD-2.png" } },
            { "FlyingBook", series("fb000%d.png", 0, 5) },
            { "BaoXiangLight", series("boxlinght_0%d.png", 1, 5) },
            { "UI_DailyReward",
                join({ { "jiangli_jindutiao_02.png", "jiangli_biaoti_01.png", "jiangli_jindutiao_01.png",
                           "jiangli_jinbox.png", "jiangli_yinbox.png", "jiangli_tongbox.png",
                           "jiangli_biaoti_02.png", "jiangli_biaoti_04_1.png", "jiangli_biaoti_04_2.png",
                           "jiangli_biaoti_03_1.png", "jiangli_biaoti_03_2.png", "jiangli_biaoti_03_3.png",
                           "jiangli_sbg.png", "jiangli_sbg_001.png", "jiangli_sbg_02.png",
                           "jiangli_tongbox_01.png", "jiangli_yinbox_01.png", "jiangli_jinbox_01.png",
                           "jiangli_tongbox_02.png", "jiangli_yinbox_02.png", "jiangli_jinbox_02.png",
                           "hengzhuanbi0000.png", "tryagain.png", "freeweapon.png", "spriteLight.png" },
                    series("hengzhuanbi000%d.png", 1, 4) }) },
            { "chestopensprite", series("chestopen%d.png", 1, 8) },
            // Sheets that only layouts draw from: their frames come with the
            // layouts; the tablet's start menu adds its own decorations.
            { "UI_GameShopLayer", {} },
            { "UI_ShopText", {} },
            { "UI_GameMenuText", {} },
            { "UnLockLayerUI", { "ui_unlock_bg.png", "ui_unlock_lock.png" } },
        };
        return list;
    }

    // Standalone images the code opens by file name.
    Names imageFiles()
    {
        // Each name becomes its own image file. Some also appear as sheet frames, such as
        // ui_text_30.png or tm33_bg.png, and are written both ways.
        return join({
            { "main_ui_title.png", "ui_menu_lottery.png",
                "jiangli_bg.png", "vs_xuanchuan.png", "UI_selectStage_2_1.png", "map_btn_1.png",
                "UI_selectStage_close1.png", "UI_selectStage_close2.png", "UI_selectStage_fish01.png",
                "UI_selectStage_fish02.png", "ui_button_box03_01.png", "ui_button_box03_02.png",
                "ui_button_box04_01.png", "ui_button_box04_02.png", "tips_bg_01.png", "tips_bg_02.png",
                "tips_bg_03.png", "bg_jiesuo_01.png", "bg_jiesuo_02.png", "baoshi_jiesuo.png",
                "jinbi_jiesuo.png", "fufei_jiesuo_01.png", "suo_jiesuo.png", "ui_text_41.png",
                "ui_text_42.png", "ui_text_43.png", "ui_box_08.png", "ui_button_17.png", "ui_button_18.png",
                "ui_slot_01.png", "ui_text_30.png", "ui_main_LV_1.png" },
            series("UI_selectStage_%d.png", 1, 3),
            series("UI_selectStage_%d_bg.png", 1, 3),
            { "zeltji_bg.png", "+5.png", "quanpingtishi.png", "mark.png", "logo_title.png", "ui_high_bg.png",
                "ui_teach_001.png", "ui_teach_002.png", "ui_teach_002_1.png", "weapon_qianghua.png",
                "ui_gonggao_bg.png", "btn_gonggao_01.png", "btn_gonggao_02.png", "ui_button_music_1.png",
                "ui_button_music_2.png", "button_other_001.png", "button_other_002.png", "ui_button_63.png",
                "ui_button_64.png", "ui_button_65.png", "ui_button_66.png", "ui_prop_jiantou.png",
                "energy_sp.png", "ui_2p_004.png", "tishiguang01_0.png", "tips2_bg_01.png", "tips2_bg_02.png",
                "ui_laserwarning_bg.png", "ui_laserwarning.png", "baoshiyu_tishi.png", "jinzunyu_tishi.png",
                "baoshiyu_shuzi_03.png", "ui_box_go_bg.png", "ui_box_go_bg2.png", "EXP.png",
                "button_prop_Laser.png", "actor_bullet2_06.png", "prizesign1.png", "ui_ach_002.png",
                "ui_ach_003.png", "qipaopaopao.png", "ui_shop_pooling.png", "button_other_022.png",
                "button_other_023.png", "button_other_024.png", "ui_prop_002.png", "ui_ach_010.png",
                "howtoplay0.png", "ui_skip_1.png", "ui_skip_3.png", "ui_skip_2.png", "howtoplay0_bg.png",
                "ui_2p_002.png", "ui_2p_003.png", "ui_2p_014.png", "ui_bg_2p_01.png", "ui_2p_006_3.png",
                "ui_2p_006_2.png", "ui_2p_006_1.png", "ui_2p_006_go.png", "tm33_bg.png", "shadow.png",
                "glow.png", "ISO_bg.png", "ISO_bg_jp.png", "ipod.png", "ipod_shadow.png", "ipod_glow.png",
                "cd_upbg_0.png", "cd_upbg_2.png" },
            series("jiangli_jiangpin_0%d.png", 1, 5),
            { "jiangli_jiangpin_11.png", "jiangli_jiangpin_12.png", "dr_chest_close.png", "weapon_miwu.png",
                "tryagain.png", "freeweapon.png", "spriteLight.png", "button_prop_zidan_05_1.png", "button_prop_zidan_05_2.png",
                "texiao_mianfeipao.png", "missing-texture.png" },
        });
    }

    // The images of the platform views (goods shop, account, more games, the
    // ad library's bundle), at the sizes those views lay them out.
    struct PlainImage {
        // The size, in points, the image is drawn at; no tablet override applies to these.
        const char* name;
        double width, height;
    };

    // button_b2b_04.png, button_b2b_09.png and button_b2b_go_01.png are the tab and hub pictures
    // the goods shop layouts point to.
    const PlainImage kPlatformImages[] = {
        { "button_b2b_03.png", 120, 36 },
        { "button_b2b_04.png", 120, 36 },
        { "button_b2b_09.png", 120, 36 },
        { "button_b2b_10.png", 120, 36 },
        { "button_b2b_go_01.png", 72, 72 },
        { "button_b2b_go_02.png", 72, 72 },
        { "image_sellout_tip.png", 120, 120 },
        { "ui_zhuce_ok.png", 24, 24 },
        { "ui_zhuce_no.png", 24, 24 },
        { "tmm_title_horizontal.png", 460, 32 },
        { "tmm_title_vertical.png", 230, 32 },
        { "tmm_title_horizontal_ipad.png", 984, 64 },
        { "tmm_title_vertical_ipad.png", 492, 64 },
        { "tmm_btn_close_normal.png", 31, 31 },
        { "tmm_btn_close_clicked.png", 31, 31 },
        { "tmm_btn_close_normal_ipad.png", 61, 61 },
        { "tmm_btn_close_clicked_ipad.png", 61, 61 },
        { "tmm_cell_bg.png", 300, 64 },
        { "tmm_cell_bg_ipad.png", 600, 128 },
        { "tmm_cell_separate.png", 300, 2 },
        { "tmm_cell_separate_ipad.png", 600, 4 },
        { "tmm_cell_separate_1.png", 2, 64 },
        { "tmm_cell_separate_1_ipad.png", 4, 128 },
        { "tmm_star.png", 12, 12 },
        { "tmm_star_half.png", 12, 12 },
        { "tmm_star_ipad.png", 24, 24 },
        { "tmm_star_half_ipad.png", 24, 24 },
        { "TessimoAdRes.bundle/close_button.png", 30, 30 },
        { "TessimoAdRes.bundle/repeat_play.png", 60, 60 },
        { "TessimoAdRes.bundle/play.png", 60, 60 },
    };

    // Pictures the code looks up through the language resolver: every frame
    // of these sheets, and these frames and files elsewhere. Each captioned
    // one gets "_cn", "_tr" and "_jp" variants beside it.
    const std::set<std::string> kLocalisedSheets = { "UI_GameText", "tutorial_uibox", "UI_ChooseSceneText",
        "UI_GameTipText", "UnlockStageLayer", "UI_GameMenuText", "UI_ShopText" };

    // The set is built once from the list on the first call. The lookup matches the whole file
    // name exactly, so ui_text_30.png to ui_text_43.png match but a suffixed variant does not.
    bool localised(const std::string& name)
    {
        static const Names list
            = join({ { "fonts_other_40.png", "ui_main_LV.png", "font_jiesuo_look.png",
                         "fonts_shop_cunchu.png", "jiangli_biaoti_01.png", "jiangli_biaoti_02.png",
                         "jiangli_biaoti_03_1.png", "jiangli_biaoti_03_2.png",
                         "jiangli_biaoti_03_3.png", "jiangli_sbg_001.png", "tryagain.png", "freeweapon.png",
                         "quanpingtishi.png", "ui_skip_1.png", "ui_skip_3.png", "ui_2p_002.png",
                         "ui_2p_003.png", "baoshiyu_tishi.png", "jinzunyu_tishi.png", "ui_shop_pooling.png" },
                series("ui_text_%d.png", 30, 43), series("font_teach_0%d.png", 1, 4) });
        static const std::set<std::string> names(list.begin(), list.end());
        return names.count(name) != 0;
    }

    // The picture's translations, for each language that has its caption.
    std::vector<Picture> translations(const Picture& picture)
    {
        // Up to three variants, one for each language whose caption is not empty. Each keeps the
        // original's size and takes its name from withSuffix.
        std::vector<Picture> variants;
        for (const char* language : { "_cn", "_tr", "_jp" }) {
            const std::string text = translatedCaption(picture.text, language);
            if (!text.empty()) {
                variants.push_back(interfacePicture(
                    withSuffix(picture.name, language), picture.width, picture.height, text));
            }
        }
        return variants;
    }

} // namespace

void writeInterface(Output& out)
{
    for (const auto& [stem, names] : sheets()) {
        std::vector<Picture> all = pictures(names);
        // A layout frame whose name the sheet already lists is skipped, so the listed picture is
        // the one kept.
        for (const Picture& frame : layoutFrames(stem)) {
            if (std::find(names.begin(), names.end(), frame.name) == names.end()) {
                all.push_back(frame);
            }
        }
        // The count is taken before any variant is added, so only the original frames are
        // translated and variants are never translated again. Indexing rather than iterators keeps
        // the loop valid while push_back grows the vector.
        const std::size_t plain = all.size();
        for (std::size_t i = 0; i < plain; ++i) {
            // A frame is translated when its whole sheet is localised or when its own name is on
            // the localised list.
            if (kLocalisedSheets.count(stem) || localised(all[i].name)) {
                for (Picture& variant : translations(all[i])) {
                    all.push_back(std::move(variant));
                }
            }
        }
        writeSheet(out, stem, all);
    }

    // Cannons of levels 1 to 7 and 10, each with its firing frame; the
    // laser cannon and the arrows of its aiming effect.
    std::vector<Picture> cannons;
    // The level goes straight into the name, so level 3 gives actor_cannon1_31.png and
    // actor_cannon1_32.png, and level 10 gives actor_cannon1_101.png and actor_cannon1_102.png.
    for (int level : { 1, 2, 3, 4, 5, 6, 7, 10 }) {
        cannons.push_back(cannonPicture("actor_cannon1_" + std::to_string(level) + "1.png", level, false));
        cannons.push_back(cannonPicture("actor_cannon1_" + std::to_string(level) + "2.png", level, true));
    }
    // The laser cannon is drawn at level 9, which the size cap makes 72 x 100.8, with the laser
    // look switched on.
    cannons.push_back(cannonPicture("actor_cannon_jiguang_01.png", 9, false, true));
    cannons.push_back(cannonPicture("actor_cannon_jiguang_02.png", 9, true, true));
    for (const Picture& arrow : pictures(series("ui_prop_jiantou01_%d.png", 1, 4))) {
        cannons.push_back(arrow);
    }
    writeSheet(out, "cannon", cannons);

    // Stage 2, for example, writes bj02_01.png as the plain sea and bgblur02_01.png as the blurred
    // one.
    for (int stage = 1; stage <= 3; ++stage) {
        writeImage(out, seaPicture("bj0" + std::to_string(stage) + "_01.png", stage, false));
        writeImage(out, seaPicture("bgblur0" + std::to_string(stage) + "_01.png", stage, true));
    }
    // Stage 3 preloads stage 1's blur under this name.
    writeImage(out, seaPicture("bgblur01_03.png", 1, true));
    for (const std::string& name : imageFiles()) {
        const Picture picture = pictureFor(name);
        writeImage(out, picture);
        // Standalone images on the localised list get their language variants as separate files
        // beside them.
        if (localised(name)) {
            for (const Picture& variant : translations(picture)) {
                writeImage(out, variant);
            }
        }
    }
    // The launch picture, the menus' water and their backdrop where a JPEG is looked for.
    for (const char* name : { "ui_background_normal.png", "MainBg.jpg" }) {
        writeImage(out, screenPicture(name, drawOpenWater));
    }
    // The launch picture borrows pictureFor's drawing for its name but is drawn at screen size.
    writeImage(out, screenPicture("Default-Landscape.png", pictureFor("Default-Landscape.png").draw));
    for (const PlainImage& image : kPlatformImages) {
        // Drawn by the file's own name; kept in its folder.
        const std::string name = image.name;
        // The picture is drawn under the part after the last '/'. When there is no slash, rfind
        // returns npos and npos + 1 wraps to 0, so the whole name is used. The full path is then
        // restored so the file is written in its folder.
        Picture picture = interfacePicture(name.substr(name.rfind('/') + 1), image.width, image.height);
        picture.name = name;
        writePlainImage(out, picture);
    }
}

} // namespace assets
