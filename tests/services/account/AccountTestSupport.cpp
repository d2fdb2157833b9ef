#include "services/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include "services/account/AccountLaunchSupport.h"
#include "services/account/SqlDatabase.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vexmoor::testsupport {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

HttpAnswer ParseAnswer(const std::string& raw) {
    HttpAnswer answer;
    const auto headerEnd = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.", 0) != 0 || headerEnd == std::string::npos) return answer;
    answer.status = std::atoi(raw.c_str() + raw.find(' ') + 1);
    std::size_t line = raw.find("\r\n") + 2;
    while (line < headerEnd) {
        const std::size_t end = raw.find("\r\n", line);
        const std::string header = raw.substr(line, end - line);
        if (const auto colon = header.find(':'); colon != std::string::npos) {
            std::string value = header.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            answer.headers[Lower(header.substr(0, colon))] = value;
        }
        line = end + 2;
    }
    answer.body = raw.substr(headerEnd + 4);
    if (const auto length = answer.headers.find("content-length"); length != answer.headers.end()) {
        const std::size_t expected = std::stoull(length->second);
        // Cut short (the service was killed while answering): no answer at all.
        if (answer.body.size() < expected) return HttpAnswer{};
        answer.body.resize(expected);
    }
    answer.json = nlohmann::json::parse(answer.body, nullptr, false);
    if (answer.json.is_discarded()) answer.json = nullptr;
    return answer;
}

HttpAnswer Exchange(int port, const std::string& from, const std::string& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        ::close(fd);
        return {};
    }
    // A server that answers early (413) and stops reading makes the rest of the send fail; the
    // answer is still there to read.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    std::string raw;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        raw.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return ParseAnswer(raw);
}

class StopClusterAtExit : public ::testing::Environment {
public:
    void TearDown() override { PostgresCluster::Shared().Stop(); }
};
[[maybe_unused]] ::testing::Environment* const stopClusterAtExit =
    ::testing::AddGlobalTestEnvironment(new StopClusterAtExit);

}  // namespace

std::string HttpAnswer::Code() const {
    if (json.is_object() && json.contains("error") && json["error"].is_object()) {
        return json["error"].value("code", "");
    }
    return "";
}

std::int64_t HttpAnswer::RetryAfter() const {
    const auto found = headers.find("retry-after");
    return found == headers.end() ? 0 : std::stoll(found->second);
}

HttpAnswer SendHttp(int port, const HttpRequest& request) {
    std::string bytes = request.method + " " + request.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& [name, value] : request.headers) bytes += name + ": " + value + "\r\n";
    if (request.contentLength) {
        bytes += "Content-Type: application/json\r\nContent-Length: " + std::to_string(request.body.size()) + "\r\n";
    }
    bytes += "\r\n" + request.body;
    return Exchange(port, request.from, bytes);
}

HttpAnswer SendRaw(int port, const std::string& bytes) {
    return Exchange(port, "127.0.0.1", bytes);
}

PostgresCluster& PostgresCluster::Shared() {
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster()
    : cluster_(std::make_unique<ScratchPostgres>(std::filesystem::temp_directory_path() /
                                                 ("vexmoor-account-pg-" + std::to_string(::getpid())))) {}

PostgresCluster::~PostgresCluster() = default;

std::string PostgresCluster::NewDatabase() {
    if (!started_) {
        const std::string problem = cluster_->Start();
        EXPECT_EQ(problem, "");
        started_ = problem.empty();
    }
    const auto uri = cluster_->NewDatabase("account_" + std::to_string(++databases_));
    EXPECT_TRUE(uri.has_value()) << "cannot create a database; see " << cluster_->Folder() / "psql.log";
    return uri.value_or("postgresql://postgres@/missing");
}

void PostgresCluster::Stop() {
    cluster_->Stop();
    started_ = false;
}

AccountProcess::AccountProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
    const std::string problem = service_.Launch(VEXMOOR_ACCOUNT_EXE, arguments, log);
    EXPECT_EQ(problem, "");
}

AccountDatabaseFixture NewAccountDatabase(AccountDatabase kind, const std::filesystem::path& folder) {
    if (kind == AccountDatabase::Sqlite) return {kind, "sqlite:" + (folder / "accounts.db").string()};
    return {kind, PostgresCluster::Shared().NewDatabase()};
}

std::string QueryDatabase(const std::string& setting, const std::string& sql) {
    auto database = setting.rfind("sqlite:", 0) == 0 ? account::OpenSqlite(setting.substr(7), 1)
                                                     : account::OpenPostgres(setting, 1);
    auto transaction = database->Begin(false);
    const auto rows = transaction->Run(sql, {});
    transaction->Commit();
    if (rows.empty() || rows[0].empty() || !rows[0][0]) return "";
    return *rows[0][0];
}

}  // namespace vexmoor::testsupport
