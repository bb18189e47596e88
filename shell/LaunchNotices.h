// What the launch sequence does for the notifications: the reminders that
// fell due while the application was away are reported, and the push
// registration's answer goes to the application delegate (the token report,
// or the failure report).
#pragma once

class AppController;

void startLaunchNotices(AppController& controller);
