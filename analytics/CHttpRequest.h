// The analytics library's HTTP client: one libcurl easy handle that sends a
// GET or a form POST and keeps the reply body in memory. Only a completed
// transfer with status 200 counts as success. Its replies are small
// acknowledgements and settings.
//
// Only http and https are spoken and redirects are not followed, so a URL
// taken from a server reply cannot reach a local file. A reply larger than
// kMaxResponseBytes ends the transfer as a failure.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

typedef void CURL;

class CHttpRequest {
public:
    enum Method { kPost = 0, kGet = 1 };
    enum PerformMode { kSynchronous = 0, kAsynchronous = 1 };
    using Callback = void (*)(void* userData, CHttpRequest* request, bool success);

    static constexpr long kTimeoutSeconds = 60;
    static constexpr std::size_t kMaxResponseBytes = 256u << 10;

    CHttpRequest();
    ~CHttpRequest();
    CHttpRequest(const CHttpRequest&) = delete;
    CHttpRequest& operator=(const CHttpRequest&) = delete;

    void SetURL(const char* url);
    void SetPostData(const char* data);
    void SetCallback(Callback callback);
    // A transfer under way ends as a failure soon after the flag is set, so
    // a library thread waiting on a held server can be ended at exit.
    void SetAbortFlag(const std::atomic<bool>* abort) { m_abort = abort; }

    // kSynchronous transfers on the calling thread and returns the success.
    // kAsynchronous transfers on a new thread, then calls the callback there;
    // it returns whether the thread started. The destructor waits for it.
    bool Perform(int mode, void* userData);
    // Why the last transfer failed, for the caller's one line: "failed
    // (status N)", or "refused: its reply is larger than N bytes".
    std::string FailureReason() const;

    // Read and set directly by users.
    int method = kGet;
    int status = 0;
    std::string response;
    std::string errorText;

private:
    bool transfer();
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* request);

    Callback m_callback = nullptr;
    const std::atomic<bool>* m_abort = nullptr;
    std::string m_postData;
    std::string m_url;
    void* m_userData = nullptr;
    std::thread m_thread;
    CURL* m_handle = nullptr;
    char m_errorBuffer[1024] = {};
    std::string m_received;
    bool m_tooLarge = false;
};
