// The game's side of the account client: starts it with the key pair of the
// device class, logs the player in (without an account unless one has been
// registered here), uploads the save data to the cloud slot whenever the
// game asks, recovers the previous version's slot on request and opens the
// registration and user-info panels, which the shell lays over the GL view.
// It is the game's account port; the shell installs it at launch.
//
// The registered password lives in the credential store under
// kPasswordKey, never in the settings, and is never logged.
#pragma once

#include "game/ports/AccountPort.h"
#include "sdk/account/TMSession.h"
#include "sdk/account/TessimoUcDelegate.h"

#include <optional>
#include <set>
#include <string>

// The open registration form, as the front hands it the registration's
// outcome.
class TMUCRegisterPanel {
public:
    virtual void didSuccessWithResult(const TMUCReslut& result) = 0;
    virtual void didFailWithResult(const TMUCReslut& result) = 0;

protected:
    ~TMUCRegisterPanel() = default;
};

// What opens the panels (the shell's views over the GL view). Without one
// no panel opens.
class TMUCPanels {
public:
    // The form, shown; null when it cannot be made.
    virtual TMUCRegisterPanel* openRegisterView(bool isPad) = 0;
    virtual void openUserInfoView(bool isPad) = 0;

protected:
    ~TMUCPanels() = default;
};

class TMUserCenterController : public AccountPort, public TessimoUcDelegate {
public:
    // The cloud slot: uploads go to kSaveVersion, a recovery reads the slot
    // the previous version of the game wrote.
    static constexpr const char* kUserDataKey = "kTMUCUserDataKey";
    static constexpr const char* kSaveVersion = "180";
    static constexpr const char* kRecoverVersion = "177";
    // The account facts: settings, apart from the password.
    static constexpr const char* kRegisterCompletedKey = "kUserCenterRegisterCompleted";
    static constexpr const char* kUserNameKey = "kUserCenterUserName";
    static constexpr const char* kPasswordKey = "kUserCenterPassword";
    static constexpr const char* kUserIdKey = "kUserCenterId";

    static TMUserCenterController& sharedController();

    // Starts the client; its engine asks for the switch configuration and
    // the server time, and once both have arrived the front logs in and
    // uploads (whichever comes first).
    void initTMUserCenter();
    // Uploads when logged in; otherwise logs in without an account and
    // uploads, to that log-in's account, once it succeeds. During a recovery
    // the log-in waits for the recovery's end.
    void loginAndSaveUserData();
    // The device's own log-ins; each returns the number of the log-in sent,
    // 0 when none was (a log-in asked for during a recovery is dropped, so
    // that the recovered account becomes the device's).
    int loginWithoutAccount();
    int loginWithUserName(const std::string& userName, const std::string& password);
    // With the account registered here, when its name and password are kept.
    void login();
    // A recovery: a log-in made aside, whose success fetches the previous
    // version's slot of that account. The device goes on saving where it
    // did until the download has been applied, and then saves to the
    // recovered account. A recovery that cannot be sent says so.
    void downloadDataWithUserName(const std::string& userName, const std::string& password);
    void getPreVersionData();
    void saveUserData();
    // Asks the player, then recovers the previous version's save data.
    void recoverUserData();
    void doRegister(const std::string& email, const std::string& password);
    // The user-info panel once registered here, else the registration form.
    void showRegisterView();
    void startRegister();
    void showUserInfo();
    void registerViewClossed() { m_currentRegisterView = nullptr; }

    bool isPad() const { return m_isPad; }
    TMUCRegisterPanel* currentRegisterView() const { return m_currentRegisterView; }
    void setPanels(TMUCPanels* panels) { m_panels = panels; }
    bool loginSucess() const { return m_loginSucess; }
    // A recovery is in flight.
    bool downloadingData() const { return m_downloadLogin != 0 || m_download != 0; }
    bool saveDataAfterLogin() const { return m_saveLogin != 0; }
    // Forgets the run's log-in state and the open form (a new run).
    void reset();

    // The account port.
    void userCenterLoginAndSaveUserData() override { loginAndSaveUserData(); }
    // The record's money log archives nothing in the account.
    void userCenterArchiveData(const std::string& /*key*/, const std::string& /*text*/) override { }

    void didSuccessWithResult(const TMUCReslut& result) override;
    void didFailWithResult(const TMUCReslut& result) override;

private:
    TMUserCenterController() = default;

    void registerSucess(const TMUCReslut& result);
    void registerFailed(const TMUCReslut& result);
    void loginSucess(const TMUCReslut& result);
    void loginFailed(const TMUCReslut& result);
    void getDataSucess(const TMUCReslut& result);
    void getDataFailed(const TMUCReslut& result);
    // One of the engine's start requests has been answered; the second one
    // starts the first log-in.
    void startRequestKnown(bool& known);
    // Sends the cloud save of the data, unless it is empty, with the session
    // or the current one.
    void saveData(const std::string& data, const TMSession* session = nullptr);
    // Ends the recovery in flight, with the failure message of the type.
    void recoveryFailed(int failType);
    // The save asked for while the recovery was in flight, now that it has
    // ended: to the recovered account once its data is applied, else as any.
    void saveAfterRecovery();

    bool m_loginSucess = false;
    bool m_serverTimeKnown = false;
    bool m_switchConfigKnown = false;
    // The device's own log-ins in flight, by number: a recovery's is not
    // among them.
    std::set<int> m_ownLogins;
    // The own log-in whose success uploads, 0 for none, and the player's
    // data as it was when that save was asked for.
    int m_saveLogin = 0;
    std::string m_dataToSaveAfterLogin;
    // The recovery in flight: the number of its log-in, then of its
    // download (0 when none), and the session its log-in opened.
    int m_downloadLogin = 0;
    int m_download = 0;
    std::optional<TMSession> m_downloadSession;
    // A save was asked for while the recovery was in flight and the device
    // was not logged in.
    bool m_saveAfterRecovery = false;
    bool m_isPad = false;
    TMUCRegisterPanel* m_currentRegisterView = nullptr;
    TMUCPanels* m_panels = nullptr;
};
