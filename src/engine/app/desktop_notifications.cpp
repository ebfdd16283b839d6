/*
 * Hands desktop notes to the log or to the freedesktop service over D-Bus. For the service, Show
 * queues a copy and starts a worker thread on the first note; the worker takes notes one at a
 * time, connects if it has no connection, sends, and falls back to the log on failure. One mutex
 * guards the queue, the count of undelivered notes and the stop flag, while the connection is the
 * worker's until the destructor has joined it. Notes still queued at destruction are dropped, so a
 * caller that needs them shown calls WaitIdle first.
 */
#include "engine/app/desktop_notifications.h"

#include "engine/core/log.h"

#include <dbus/dbus.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Show logs on the calling thread, so nothing is ever pending and the inherited WaitIdle, which
// returns true at once, is right for it.
class LogNotifier final : public DesktopNotifier {
public:
    void Show(const DesktopNote& n) override { Log::Info("notification {}: {}: {}", n.id, n.title, n.body); }
};

// The service may read the body as markup.
std::string EscapeMarkup(const std::string& s) {
    // A single pass over the input, so the ampersands written here are not escaped again: R&D
    // grows from 3 to 7 characters, no further.
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// How long one call to the bus may take; a hung service costs the worker this, never a frame.
constexpr int kCallTimeoutMs = 1500;

class FreedesktopNotifier final : public DesktopNotifier {
public:
    explicit FreedesktopNotifier(std::string address) : m_address(std::move(address)) {}

    ~FreedesktopNotifier() override {
        {
            // The flag is set under the lock so the worker cannot test it, miss the change and
            // then sleep through the notify.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // The join must come before Disconnect, since the worker may be in the middle of a call on
        // m_conn. It can last as long as the delivery in hand: up to 1.5 s for the hello plus 1.5
        // s for the note. No worker exists if nothing was ever shown.
        if (m_worker.joinable()) m_worker.join();
        Disconnect();
    }

    void Show(const DesktopNote& note) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(note);
            ++m_pending;
            // Started under the lock, so two threads showing their first notes cannot both create
            // a worker. The new thread blocks on the mutex until this scope ends.
            if (!m_worker.joinable()) m_worker = std::thread([this] { Run(); });
        }
        m_wake.notify_all();
    }

    bool WaitIdle(double maxSeconds) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waits on the count, not on an empty queue, because the note being delivered has already
        // left the queue. The wait gives up the mutex, which lets the worker go on.
        return m_idle.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return m_pending == 0; });
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            // Stop is tested before the queue is looked at, so a stop request wins over waiting
            // notes.
            if (m_stop) return;
            DesktopNote note = std::move(m_queue.front());
            m_queue.pop_front();
            // The bus call runs unlocked; otherwise Show would block the game for as long as the
            // service takes to answer.
            lock.unlock();
            Deliver(note);
            lock.lock();
            --m_pending;
            m_idle.notify_all();
        }
    }

    // Returns an empty string when no bus is found, which Connect reports as a failure. A variable
    // that is set but empty counts as not set. With XDG_RUNTIME_DIR at /run/user/1000 the result
    // is unix:path=/run/user/1000/bus, provided that path exists.
    static std::string SessionBusAddress() {
        if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
        // The user's bus of a systemd session, where the variable was not passed on.
        if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
            std::error_code ec;
            const std::filesystem::path bus = std::filesystem::path(run) / "bus";
            // The error_code overload does not throw on a failed lookup; the path then simply
            // counts as absent.
            if (std::filesystem::exists(bus, ec)) return "unix:path=" + bus.string();
        }
        return {};
    }

    // Connects and says hello with a bounded wait (dbus_bus_register would wait 25 seconds).
    bool Connect(std::string& why) {
        // One connection serves many notes. After Notify has dropped a dead one, the next note
        // opens a new one here.
        if (m_conn) return true;
        const std::string address = m_address.empty() ? SessionBusAddress() : m_address;
        if (address.empty()) {
            why = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
            return false;
        }
        DBusError err;
        dbus_error_init(&err);
        // A private connection is not shared with other libdbus users in the process, so this
        // class may close it, and must do so before giving up its last reference.
        DBusConnection* c = dbus_connection_open_private(address.c_str(), &err);
        if (!c) {
            why = std::string("cannot reach the session bus: ") + (err.message ? err.message : "unknown error");
            dbus_error_free(&err);
            return false;
        }
        // Keeps libdbus from ending the whole process when the bus goes away.
        dbus_connection_set_exit_on_disconnect(c, FALSE);
        // Hello has to be the first message on a new connection; the bus accepts no other calls
        // before it.
        DBusMessage* hello = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "Hello");
        // If the message could not be allocated, reply stays null and err unset, so the failure
        // branch falls back to "unknown error".
        DBusMessage* reply = hello ? dbus_connection_send_with_reply_and_block(c, hello, kCallTimeoutMs, &err) : nullptr;
        if (hello) dbus_message_unref(hello);
        if (!reply) {
            why = std::string("the session bus did not answer: ") + (err.message ? err.message : "unknown error");
            dbus_error_free(&err);
            dbus_connection_close(c);
            dbus_connection_unref(c);
            return false;
        }
        dbus_message_unref(reply);
        m_conn = c;
        return true;
    }

    void Disconnect() {
        if (!m_conn) return;
        dbus_connection_close(m_conn);
        dbus_connection_unref(m_conn);
        m_conn = nullptr;
    }

    bool Notify(const DesktopNote& n, std::string& why) {
        // Arguments must follow the order and types of the Notify method: app name, replaced id,
        // icon, summary, body, actions, hints, expiry.
        DBusMessage* msg = dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                        "org.freedesktop.Notifications", "Notify");
        if (!msg) {
            why = "out of memory";
            return false;
        }
        const std::string appName = "Crashfire", body = EscapeMarkup(n.body);
        // libdbus takes the address of each value, so a string needs a char pointer variable to
        // point at. The text is copied into the message on append.
        const char* app = appName.c_str();
        const char* icon = n.icon.c_str();
        const char* summary = n.title.c_str();
        const char* text = body.c_str();
        // Zero means this note replaces no earlier one.
        dbus_uint32_t replaces = 0;
        dbus_int32_t expire = -1;  // the service's own default
        DBusMessageIter it, sub, entry, var;
        dbus_message_iter_init_append(msg, &it);
        dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &app);
        dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces);
        dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &icon);
        dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &summary);
        dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &text);
        // No actions are offered, but the empty array still has to be written to keep the
        // signature right.
        dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &sub);
        dbus_message_iter_close_container(&it, &sub);
        dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &sub);
        {
            // Normal urgency: the channels are not high priority.
            const char* key = "urgency";
            unsigned char urgency = 1;
            // A dict entry takes no signature of its own, while the variant inside must name its
            // type. Containers are closed from the inside out.
            dbus_message_iter_open_container(&sub, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
            dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
            dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &var);
            dbus_message_iter_append_basic(&var, DBUS_TYPE_BYTE, &urgency);
            dbus_message_iter_close_container(&entry, &var);
            dbus_message_iter_close_container(&sub, &entry);
        }
        if (!n.category.empty()) {
            const char* key = "x-crashfire-channel";
            const char* value = n.category.c_str();
            dbus_message_iter_open_container(&sub, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
            dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
            dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &var);
            dbus_message_iter_append_basic(&var, DBUS_TYPE_STRING, &value);
            dbus_message_iter_close_container(&entry, &var);
            dbus_message_iter_close_container(&sub, &entry);
        }
        dbus_message_iter_close_container(&it, &sub);
        dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &expire);

        DBusError err;
        dbus_error_init(&err);
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(m_conn, msg, kCallTimeoutMs, &err);
        dbus_message_unref(msg);
        if (!reply) {
            why = std::string("the notification service did not take the note: ") + (err.message ? err.message : "unknown error");
            dbus_error_free(&err);
            // A timeout or an error reply leaves the connection in place for the next note; only a
            // lost one is dropped, so that Connect starts over.
            if (!dbus_connection_get_is_connected(m_conn)) Disconnect();
            return false;
        }
        dbus_message_unref(reply);
        return true;
    }

    // Runs on the worker without the lock. Whichever step fails fills `why`, and Notify is not
    // tried without a connection. Each note tries the bus again, so delivery resumes once the
    // service is back, even after the warning.
    void Deliver(const DesktopNote& n) {
        std::string why;
        if (Connect(why) && Notify(n, why)) return;
        // The note is not lost to the player's eyes in a log; the reason is told once.
        Log::Info("notification {}: {}: {}", n.id, n.title, n.body);
        if (!m_warned) {
            m_warned = true;
            Log::Warning("notifications: {}; due notifications go to the log only", why);
        }
    }

    const std::string m_address;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<DesktopNote> m_queue;
    // Notes queued plus the one being delivered; lowered only after delivery has finished.
    int m_pending = 0;
    bool m_stop = false;
    std::thread m_worker;
    // The worker's own.
    DBusConnection* m_conn = nullptr;
    bool m_warned = false;
};

}  // namespace

std::unique_ptr<DesktopNotifier> MakeLogNotifier() { return std::make_unique<LogNotifier>(); }

// Touches neither the bus nor a thread yet, so a missing bus shows up at the first note and not
// here.
std::unique_ptr<DesktopNotifier> MakeFreedesktopNotifier(std::string busAddress) {
    return std::make_unique<FreedesktopNotifier>(std::move(busAddress));
}

}  // namespace engine
