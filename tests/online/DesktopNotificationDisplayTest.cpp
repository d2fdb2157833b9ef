#include "online/DesktopNotificationDisplay.h"

#include <gtest/gtest.h>

#include <fcntl.h>    // open
#include <gio/gio.h>  // a stand-in notification daemon on a private session bus
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchFolder.h"

namespace vexmoor {
namespace {

// A session bus of the test's own: dbus-daemon started for the test and stopped after it.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipeFds[0]);
            // Its complaints about the test machine's limits are no part of the test's output.
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
            const std::string printAddress = "--print-address=" + std::to_string(pipeFds[1]);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", printAddress.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        char buffer[512];
        ssize_t count = 0;
        while (pid_ > 0 && address_.find('\n') == std::string::npos &&
               (count = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            address_.append(buffer, static_cast<std::size_t>(count));
        ::close(pipeFds[0]);
        if (const auto end = address_.find('\n'); end != std::string::npos) address_.resize(end);
    }
    ~PrivateSessionBus() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus could not be started.
    [[nodiscard]] const std::string& Address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

constexpr const char* INTERFACE_XML = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// What the stand-in daemon was sent.
struct Received {
    std::string appIcon;
    std::string summary;
    std::string body;
    std::string imagePath;
    int urgency = -1;
};

// A notification daemon on `address` answering in a thread of its own: it writes down every
// notification and every close, and gives ids from 40 on.
class StandInDaemon {
public:
    explicit StandInDaemon(const std::string& address) : address_(address) {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(mutex_);
        while (!ready_) readyChanged_.wait(lock);
    }
    ~StandInDaemon() {
        stop_ = true;
        if (context_ != nullptr) g_main_context_wakeup(context_);
        thread_.join();
    }
    StandInDaemon(const StandInDaemon&) = delete;
    StandInDaemon& operator=(const StandInDaemon&) = delete;

    [[nodiscard]] bool Serving() const { return serving_; }
    std::vector<Received> Notifications() {
        const std::lock_guard lock(mutex_);
        return notifications_;
    }
    std::vector<std::uint32_t> Closed() {
        const std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        static_cast<StandInDaemon*>(self)->Answer(method, parameters, invocation);
    }

    void Answer(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
        if (method == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stand-in", "tests", "1", "1.2"));
        } else if (method == "GetCapabilities") {
            const gchar* capabilities[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        } else if (method == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            {
                const std::lock_guard lock(mutex_);
                closed_.push_back(id);
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {  // Notify
            const gchar* appName = nullptr;
            guint32 replaces = 0;
            const gchar* appIcon = nullptr;
            const gchar* summary = nullptr;
            const gchar* body = nullptr;
            GVariant* actions = nullptr;
            GVariant* hints = nullptr;
            gint32 timeout = 0;
            g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &appName, &replaces, &appIcon, &summary, &body, &actions,
                          &hints, &timeout);
            Received received{.appIcon = appIcon, .summary = summary, .body = body};
            const gchar* image = nullptr;
            if (g_variant_lookup(hints, "image-path", "&s", &image)) received.imagePath = image;
            guchar urgency = 0;
            if (g_variant_lookup(hints, "urgency", "y", &urgency)) received.urgency = urgency;
            g_variant_unref(actions);
            g_variant_unref(hints);
            std::uint32_t id = 0;
            {
                const std::lock_guard lock(mutex_);
                notifications_.push_back(received);
                id = 39 + static_cast<std::uint32_t>(notifications_.size());
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
        }
    }

    void Run() {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        GError* error = nullptr;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(INTERFACE_XML, nullptr);
        static const GDBusInterfaceVTable vtable{&StandInDaemon::OnCall, nullptr, nullptr, {}};
        if (connection != nullptr &&
            g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0],
                                              &vtable, this, nullptr, nullptr) > 0) {
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 0u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (reply != nullptr) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                serving_ = result == 1;  // the primary owner
                g_variant_unref(reply);
            }
        }
        if (error != nullptr) g_error_free(error);
        {
            const std::lock_guard lock(mutex_);
            ready_ = true;
        }
        readyChanged_.notify_all();
        while (!stop_) g_main_context_iteration(context_, TRUE);
        if (connection != nullptr) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_dbus_node_info_unref(node);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    std::string address_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable readyChanged_;
    bool ready_ = false;
    std::atomic<bool> serving_{false};
    std::atomic<bool> stop_{false};
    GMainContext* context_ = nullptr;
    std::vector<Received> notifications_;
    std::vector<std::uint32_t> closed_;
};

// The desktop's service as the game reaches it, against a stand-in daemon on a private bus: what
// libnotify sends is what the daemon gets.
TEST(DesktopNotificationDisplayTest, ShowsTitleTextAndIconsThroughTheSessionBusAndClosesById) {
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start (scripts/setup installs it)";
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> previous = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    std::optional<StandInDaemon> daemon;
    daemon.emplace(bus.Address());
    ASSERT_TRUE(daemon->Serving());

    DesktopNotificationDisplay& display = DesktopNotificationDisplay::Instance();
    EXPECT_TRUE(display.Available());
    const std::optional<std::uint32_t> id = display.Show({.title = "Vexmoor",
                                                          .text = "Are you up for a challenge?",
                                                          .smallIcon = "/assets/ui/logo_small.png",
                                                          .largeIcon = "/assets/ui/logo_large.png"});
    const std::optional<std::uint32_t> quiet =
        display.Show({.title = "Vexmoor", .text = "No icons", .lowImportance = true});
    display.Close(40);
    const std::vector<Received> received = daemon->Notifications();
    const std::vector<std::uint32_t> closed = daemon->Closed();
    daemon.reset();
    if (previous)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", previous->c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    EXPECT_EQ(id, 40u);
    EXPECT_EQ(quiet, 41u);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].summary, "Vexmoor");
    EXPECT_EQ(received[0].body, "Are you up for a challenge?");
    EXPECT_EQ(received[0].appIcon, "/assets/ui/logo_small.png");
    EXPECT_EQ(received[0].imagePath, "/assets/ui/logo_large.png");
    EXPECT_EQ(received[0].urgency, 1);  // normal
    EXPECT_EQ(received[1].appIcon, "");
    EXPECT_EQ(received[1].imagePath, "");
    EXPECT_EQ(received[1].urgency, 0);  // low
    EXPECT_EQ(closed, std::vector<std::uint32_t>{40});
}

}  // namespace
}  // namespace vexmoor
