#include "game/player/PlayerEntity_Wrapper.h"

#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/FileIO.h"
#include "game/player/PlayerEntity_ios.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <vector>

using namespace engine2d;

namespace {

PlayerEntity_Wrapper* g_wrapper = nullptr;

} // namespace

PlayerEntity_Wrapper::~PlayerEntity_Wrapper()
{
    for (CCObject* object : std::initializer_list<CCObject*>{m_lastLogin, m_shopItemData, m_catchInfo, m_lastLogout,
                                                             m_achievementData, m_localAchievements, m_stageArray})
        if (object)
            object->release();
}

PlayerEntity_Wrapper* PlayerEntity_Wrapper::sharedPlayerEntity()
{
    if (g_wrapper)
        return g_wrapper;
    PlayerEntity_ios* mirror = PlayerEntity_ios::sharedPlayerEntityIos();
    g_wrapper = new PlayerEntity_Wrapper();
    g_wrapper->m_gameCount = mirror->getGameCount();
    g_wrapper->setLastLogin(mirror->getLastLogin());
    g_wrapper->m_totalConsume = mirror->getTotalConsume();
    g_wrapper->setCatchInfo(mirror->getCatchInfo());
    g_wrapper->setShopItemData(mirror->getShopItemData());
    g_wrapper->m_totalGain = mirror->getTotalGain();
    g_wrapper->m_gainMoneyEx = mirror->getGainMoneyEx();
    g_wrapper->setLastLogout(mirror->getLastLogout());
    g_wrapper->m_totalGameTime = mirror->getTotalGameTime();
    g_wrapper->setAchievementData(mirror->getAchievementData());
    g_wrapper->setLocalAchievements(mirror->getLocalAchievements());
    g_wrapper->setStageArray(mirror->getStageArray());
    g_wrapper->m_normalGain = mirror->getNormalGain();
    g_wrapper->m_signnum = mirror->getSignnum();
    g_wrapper->m_playerMoney = mirror->getPlayerMoney();
    g_wrapper->m_userId = mirror->getUserId() ? mirror->getUserId()->getCString() : "";
    g_wrapper->m_name = mirror->getName() ? mirror->getName()->getCString() : "";
    return g_wrapper;
}

void PlayerEntity_Wrapper::purgeSharedPlayerEntity()
{
    if (g_wrapper)
        g_wrapper->release();
    g_wrapper = nullptr;
    PlayerEntity_ios::purgeSharedPlayerEntityIos();
}

bool PlayerEntity_Wrapper::save()
{
    PlayerEntity_ios* mirror = PlayerEntity_ios::sharedPlayerEntityIos();
    mirror->setGameCount(m_gameCount);
    mirror->setLastLogin(m_lastLogin);
    mirror->setTotalConsume(m_totalConsume);
    mirror->setCatchInfo(m_catchInfo);
    mirror->setShopItemData(m_shopItemData);
    mirror->setTotalGain(m_totalGain);
    mirror->setGainMoneyEx(m_gainMoneyEx);
    mirror->setLastLogout(m_lastLogout);
    mirror->setTotalGameTime(m_totalGameTime);
    mirror->setAchievementData(m_achievementData);
    mirror->setLocalAchievements(m_localAchievements);
    mirror->setStageArray(m_stageArray);
    mirror->setNormalGain(m_normalGain);
    mirror->setSignnum(m_signnum);
    mirror->setPlayerMoney(m_playerMoney);
    mirror->setUserId(CCString::create(m_userId.c_str()));
    mirror->setName(CCString::create(m_name.c_str()));
    return mirror->save();
}

const std::string& PlayerEntity_Wrapper::initFilePath()
{
    static const std::string path = CCFileUtils::getWriteablePath() + "PlayerEntity.xml";
    return path;
}

bool PlayerEntity_Wrapper::isFileExist(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rt");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool PlayerEntity_Wrapper::isValidXmlFile(const std::string& path)
{
    if (!isFileExist(path))
        return false;
    xmlDocPtr document = xmlReadFile(path.c_str(), "utf-8", XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document)
        return false;
    xmlNodePtr root = xmlDocGetRootElement(document);
    bool valid = root && root->children;
    xmlFreeDoc(document);
    return valid;
}

std::string PlayerEntity_Wrapper::readWholeFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (!FileIO::readWholeFile(path, "rt", bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}
