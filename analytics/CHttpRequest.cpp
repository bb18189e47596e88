/*
 * Runs one HTTP GET or form POST through a libcurl easy handle that the object owns for its
 * lifetime, either on the caller's thread or on one worker thread whose callback reports the
 * outcome. Perform clears response and hands over to transfer, which resets the handle, sets every
 * option again and collects the body through receive into m_received. The body is copied to
 * response only on success. receive and transfer share m_tooLarge, so FailureReason can tell an
 * oversized reply from other failures. An optional atomic flag, polled by libcurl's progress
 * callback, ends a transfer early.
 */
#include "analytics/CHttpRequest.h"

#include <curl/curl.h>

#include <cstring>
#include <system_error>

namespace {

// Returning non-zero ends the transfer.
int abortWhenFlagged(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // libcurl calls this only when NOPROGRESS is off; returning 1 ends the perform with an
    // aborted-by-callback error, which transfer counts as a failure.
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

} // namespace

CHttpRequest::CHttpRequest()
    : m_handle(curl_easy_init())
{
    if (!m_handle) {
        errorText = m_errorBuffer;
    }
}

CHttpRequest::~CHttpRequest()
{
    // A worker thread started by Perform uses the handle, so it is joined before the handle is
    // cleaned up.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_handle) {
        curl_easy_cleanup(m_handle);
    }
}

void CHttpRequest::SetURL(const char* url) { m_url = url ? url : ""; }

void CHttpRequest::SetPostData(const char* data) { m_postData = data ? data : ""; }

void CHttpRequest::SetCallback(Callback callback) { m_callback = callback; }

std::size_t CHttpRequest::receive(char* data, std::size_t size, std::size_t count, void* request)
{
    auto* self = static_cast<CHttpRequest*>(request);
    std::size_t bytes = size * count;
    if (!self || !data || bytes == 0) {
        return 0;
    }
    // Returning fewer bytes than offered makes libcurl end the transfer with a write error. With
    // the 262144-byte bound, 262000 bytes held and 200 more offered make 262200, so the chunk is
    // refused and the size flag is set.
    if (self->m_received.size() + bytes > kMaxResponseBytes) {
        self->m_tooLarge = true;
        return 0;
    }
    self->m_received.append(data, bytes);
    return bytes;
}

bool CHttpRequest::transfer()
{
    if (method != kPost && method != kGet) {
        return false;
    }
    if (!m_handle) {
        return false;
    }
    // The handle is reused across transfers, so the previous transfer's options are cleared and
    // each needed option, the error buffer included, is set anew.
    curl_easy_reset(m_handle);
    m_received.clear();
    m_tooLarge = false;
    std::memset(m_errorBuffer, 0, sizeof m_errorBuffer);
    curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &CHttpRequest::receive);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this);
    // Keeps libcurl from using signals for its timeout, which a transfer on a worker thread needs.
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    // A flag that is already set returns before any request is made.
    if (m_abort) {
        if (m_abort->load()) {
            return false;
        }
        curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &abortWhenFlagged);
        curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(m_abort));
        curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(m_handle, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxResponseBytes));
    curl_easy_setopt(m_handle, CURLOPT_URL, m_url.c_str());
    if (method == kGet) {
        curl_easy_setopt(m_handle, CURLOPT_HTTPGET, 1L);
    } else {
        // An empty body is sent as such; without fields libcurl would read stdin.
        curl_easy_setopt(m_handle, CURLOPT_POST, 1L);
        curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(m_postData.size()));
        curl_easy_setopt(m_handle, CURLOPT_POSTFIELDS, m_postData.c_str());
    }
    CURLcode result = curl_easy_perform(m_handle);
    // A reply announced larger than the bound ends before its body, one
    // that grows past it in the middle: both are refused for their size.
    m_tooLarge = m_tooLarge || result == CURLE_FILESIZE_EXCEEDED;
    // Stays 0 when no response arrived, so FailureReason then reports status 0.
    long code = 0;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &code);
    status = static_cast<int>(code);
    // Any other status, such as 204 or a redirect, counts as failure; response then stays as
    // Perform cleared it.
    bool succeeded = result == CURLE_OK && status == 200;
    if (succeeded) {
        response = m_received;
    }
    return succeeded;
}

std::string CHttpRequest::FailureReason() const
{
    return m_tooLarge ? "refused: its reply is larger than " + std::to_string(kMaxResponseBytes) + " bytes"
                      : "failed (status " + std::to_string(status) + ")";
}

bool CHttpRequest::Perform(int mode, void* userData)
{
    response.clear();
    if (mode == kSynchronous) {
        return transfer();
    }
    if (mode != kAsynchronous) {
        return false;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_userData = userData;
    try {
        m_thread = std::thread([this] {
            bool succeeded = transfer();
            if (m_callback) {
                m_callback(m_userData, this, succeeded);
            }
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}
