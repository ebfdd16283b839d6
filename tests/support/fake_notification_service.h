/*
 * Lets a test see desktop notifications without touching the user's own session. PrivateBus starts
 * a dbus-daemon in a temporary folder and gives its address, and FakeNotificationService connects
 * there, claims the notification name and answers calls on its own thread. That thread appends to
 * a list under a mutex, and Received copies the list out for the test. The bus must outlive the
 * service, and Ready should be checked before anything is sent.
 */
#pragma once
// A session bus of the test's own (dbus-daemon with no service files, so nothing is started on
// demand) and a stand-in desktop notification service on it that records each Notify call.
#include <dbus/dbus.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class PrivateBus {
public:
    // Writes a minimal configuration, starts the daemon and reads two lines from it, the address
    // and then the pid. If any of this fails the address stays empty or the pid stays -1, and
    // nothing is thrown.
    PrivateBus() {
        std::random_device rd;
        m_dir = std::filesystem::temp_directory_path() / ("crashfire-bus-" + std::to_string(rd()));
        std::filesystem::create_directories(m_dir);
        const std::filesystem::path conf = m_dir / "bus.conf";
        std::ofstream(conf) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>session</type><listen>unix:dir="
                            << m_dir.string()
                            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                               "<allow send_destination=\"*\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        // With --fork the daemon moves to the background and the started command ends, so pclose
        // does not wait for the bus itself. The pid has to be printed because popen does not give
        // it.
        const std::string cmd = "dbus-daemon --config-file=" + conf.string() + " --fork --print-address=1 --print-pid=1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return;
        char line[512];
        // fgets keeps the line end, which must not become part of the address.
        if (std::fgets(line, sizeof line, p)) m_address = Trim(line);
        if (std::fgets(line, sizeof line, p)) m_pid = std::atoi(line);
        pclose(p);
    }
    // The pid check matters: kill with -1 would signal every process the test may reach.
    ~PrivateBus() {
        if (m_pid > 0) kill(m_pid, SIGTERM);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::string& Address() const { return m_address; }

private:
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }
    std::filesystem::path m_dir;
    std::string m_address;
    int m_pid = -1;
};

struct ReceivedNote {
    std::string app, icon, summary, body, channel;
    // 255 stays in place when the call carried no urgency hint.
    unsigned char urgency = 255;
};

// Owns org.freedesktop.Notifications on the bus and answers Notify, recording what it was given.
class FakeNotificationService {
public:
    // Each failure returns early with m_ready false and no thread started; the destructor copes
    // with that half-built state.
    explicit FakeNotificationService(const std::string& address) {
        DBusError err;
        dbus_error_init(&err);
        // A private connection is not shared with other users of libdbus in the process, so this
        // class may close it.
        m_conn = dbus_connection_open_private(address.c_str(), &err);
        if (!m_conn || !dbus_bus_register(m_conn, &err)) {
            dbus_error_free(&err);
            return;
        }
        // Without queueing the answer is immediate: either this connection owns the name or the
        // service is not ready.
        const int r = dbus_bus_request_name(m_conn, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err);
        dbus_error_free(&err);
        if (r != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) return;
        m_ready = true;
        m_thread = std::thread([this] { Serve(); });
    }
    // The thread uses m_conn, so it is stopped and joined before the connection is closed and
    // released.
    ~FakeNotificationService() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_conn) {
            dbus_connection_close(m_conn);
            dbus_connection_unref(m_conn);
        }
    }
    bool Ready() const { return m_ready; }
    // Returns a copy, so the caller can go through it while the thread adds more.
    std::vector<ReceivedNote> Received() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

private:
    void Serve() {
        while (!m_stop) {
            // Waits at most 50 ms for traffic, which bounds how long the destructor waits for
            // m_stop to be seen.
            dbus_connection_read_write(m_conn, 50);
            // One read may bring in several messages, so the queue is emptied each time. Messages
            // other than Notify are dropped unanswered.
            while (DBusMessage* msg = dbus_connection_pop_message(m_conn)) {
                if (dbus_message_is_method_call(msg, "org.freedesktop.Notifications", "Notify")) Answer(msg);
                dbus_message_unref(msg);
            }
        }
    }
    // Reads the arguments by position, so the order of the calls below must match the Notify
    // signature. The note is stored before the reply goes out: a sender that has its reply will
    // find the note in Received.
    void Answer(DBusMessage* msg) {
        ReceivedNote n;
        DBusMessageIter it;
        dbus_message_iter_init(msg, &it);
        // Copies the string, since the pointer belongs to the message, and steps to the next
        // argument.
        auto str = [&]() {
            const char* s = "";
            dbus_message_iter_get_basic(&it, &s);
            dbus_message_iter_next(&it);
            return std::string(s);
        };
        n.app = str();
        dbus_message_iter_next(&it);  // replaces id
        n.icon = str();
        n.summary = str();
        n.body = str();
        dbus_message_iter_next(&it);  // actions
        DBusMessageIter hints, entry, var;
        dbus_message_iter_recurse(&it, &hints);
        // Each hint is a key and a variant. The value lies one level deeper, hence the second
        // recurse; unknown keys are skipped.
        while (dbus_message_iter_get_arg_type(&hints) == DBUS_TYPE_DICT_ENTRY) {
            dbus_message_iter_recurse(&hints, &entry);
            const char* key = "";
            dbus_message_iter_get_basic(&entry, &key);
            dbus_message_iter_next(&entry);
            dbus_message_iter_recurse(&entry, &var);
            if (std::string(key) == "urgency") dbus_message_iter_get_basic(&var, &n.urgency);
            if (std::string(key) == "x-crashfire-channel") {
                const char* v = "";
                dbus_message_iter_get_basic(&var, &v);
                n.channel = v;
            }
            dbus_message_iter_next(&hints);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back(n);
        }
        DBusMessage* reply = dbus_message_new_method_return(msg);
        // Every note gets the same id; nothing here tells notes apart by it.
        dbus_uint32_t id = 1;
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_connection_send(m_conn, reply, nullptr);
        // Sends the reply now and does not leave it queued for the next round of Serve.
        dbus_connection_flush(m_conn);
        dbus_message_unref(reply);
    }

    DBusConnection* m_conn = nullptr;
    bool m_ready = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<ReceivedNote> m_received;
};

}  // namespace testing_support
