// tandivo-standin: a stand-in of the REST service for the demo and for
// end-to-end tests, with its state in DIR/standin.sqlite.

#include "demo_back_office.h"
#include "demo_data.h"
#include "demo_scale.h"
#include "http_json.h"
#include "routes.h"
#include "shared_store.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>

using namespace tandivo::standin;

namespace {

constexpr const char *kUsage =
    "usage: tandivo-standin --port P --data DIR [--business retail|restaurant|hotel|rental|manufacturing]\n"
    "                       [--host 127.0.0.1] [--demo-password TEXT] [--demo-scale N] [--role shop|cloud]\n"
    "  --port 0 picks a free port; the chosen address is printed on the first line.\n"
    "  --demo-scale N grows the demo to a shop of N products for measuring the clients:\n"
    "  N generated products (stocked at every branch), N/2 customers, N/100 goods\n"
    "  receipts with their supplier payments and N/25 cash entries.\n"
    "  --role says what its health answer calls it (a shop server unless told).\n";

// A port of -1 and an empty data directory mean "not given", which parseArguments refuses at its
// end. The business and password stay optional because prepareStore treats a store that is already
// seeded differently when they were left out.
struct Options
{
    int port = -1;
    std::string dataDir;
    std::optional<std::string> business;
    std::string host = "127.0.0.1"; // only this machine unless --host says otherwise
    std::optional<std::string> demoPassword;
    size_t demoScale = 0;
    std::string role = "shop";
};

bool isBusinessType(const std::string &s)
{
    return s == "retail" || s == "restaurant" || s == "hotel" || s == "rental" || s == "manufacturing";
}

// The limit of five characters comes before the conversion, so std::stoi cannot overflow. "65536"
// passes the test for digits and fails the range; a sign or a space is refused at once.
std::optional<int> portOf(const std::string &s)
{
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int port = std::stoi(s);
    return port <= 65535 ? std::optional(port) : std::nullopt;
}

// Reads "--name value" and "--name=value"; on a mistake says what and gives nothing.
std::optional<Options> parseArguments(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> value;
        // Splits at the first "=", so a value may hold more of them: --data=/tmp/a=b gives
        // /tmp/a=b.
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        // Asking for help ends the program with 0 before any file is made, while a mistake returns
        // to main, which exits with 2.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        // The name is checked before a value is looked for, so an unknown option at the end of the
        // line is reported as unknown and not as lacking a value.
        if (arg != "--port" && arg != "--data" && arg != "--business" && arg != "--host" &&
            arg != "--demo-password" && arg != "--demo-scale" && arg != "--role") {
            std::cerr << "tandivo-standin: unknown option " << arg << "\n";
            return std::nullopt;
        }
        // "--name=" counts as given, with an empty value. Otherwise the next argument is taken as
        // the value and the index moves past it. An option given twice keeps its last value.
        if (!value) {
            if (i + 1 >= argc) {
                std::cerr << "tandivo-standin: " << arg << " needs a value\n";
                return std::nullopt;
            }
            value = argv[++i];
        }
        if (arg == "--port") {
            const std::optional<int> port = portOf(*value);
            if (!port) {
                std::cerr << "tandivo-standin: --port must be a number from 0 to 65535\n";
                return std::nullopt;
            }
            o.port = *port;
        } else if (arg == "--data") {
            o.dataDir = *value;
        } else if (arg == "--business") {
            if (!isBusinessType(*value)) {
                std::cerr << "tandivo-standin: unknown --business \"" << *value << "\"\n";
                return std::nullopt;
            }
            o.business = *value;
        } else if (arg == "--host") {
            o.host = *value;
        } else if (arg == "--demo-password") {
            if (value->empty()) {
                std::cerr << "tandivo-standin: --demo-password must not be empty\n";
                return std::nullopt;
            }
            o.demoPassword = *value;
        } else if (arg == "--role") {
            if (*value != "shop" && *value != "cloud") {
                std::cerr << "tandivo-standin: --role must be shop or cloud\n";
                return std::nullopt;
            }
            o.role = *value;
        } else if (arg == "--demo-scale") {
            // At most seven digits, so that std::stoul cannot throw on the text before the limit
            // is tested.
            const bool digits = !value->empty() && value->size() <= 7 &&
                                value->find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoul(*value) > kMostScaleProducts) {
                std::cerr << "tandivo-standin: --demo-scale must be a number from 0 to " << kMostScaleProducts
                          << "\n";
                return std::nullopt;
            }
            o.demoScale = std::stoul(*value);
        }
    }
    // Port 0 passes, as it asks for a free port.
    if (o.port < 0 || o.dataDir.empty()) {
        std::cerr << "tandivo-standin: --port and --data are required\n";
        return std::nullopt;
    }
    return o;
}

bool isLoopback(const std::string &host)
{
    in_addr addr{};
    if (inet_pton(AF_INET, host.c_str(), &addr) == 1)
        return (ntohl(addr.s_addr) >> 24) == 127;
    return host == "localhost" || host == "::1";
}

// Fills a new store, with retail and the default password where the options say nothing, or
// applies the options to one that is already seeded. It runs before the server is made, so no
// request meets a half-prepared store.
void prepareStore(SharedStore &store, const Options &o)
{
    store.transaction([&](StandinStore &s) {
        if (!s.isSeeded()) {
            seedDemoData(s, o.business.value_or("retail"),
                         o.demoPassword.value_or(std::string(kDefaultDemoPassword)));
        } else {
            setBusinessType(s, o.business ? std::optional<std::string_view>(*o.business) : std::nullopt);
            // A seeded store has its password set only when one was given on the command line, so
            // a restart without the option does not reset it here.
            if (o.demoPassword)
                setDemoPassword(s, *o.demoPassword);
        }
        // Also to a store that an older stand-in made.
        addDemoBackOffice(s);
    });
    // Growing comes after the first transaction, as it builds on a store that already has its demo
    // data.
    if (o.demoScale > 0)
        store.transaction([&](StandinStore &s) { growToScale(s, o.demoScale); });
}

// Covers what the routes leave open: exceptions that escape them, and failed answers without a
// body.
void answerErrorsAsJson(httplib::Server &server)
{
    server.set_exception_handler(
        [](const httplib::Request &req, httplib::Response &res, std::exception_ptr ep) {
            // Rethrowing is the way to reach what an exception_ptr holds. The reason goes to the
            // error output, and the client is told only that the request failed inside. The
            // catch-all is needed for things thrown that are not a std::exception.
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception &e) {
                std::cerr << "tandivo-standin: " << req.method << " " << req.path << " failed: " << e.what()
                          << "\n";
            } catch (...) {
                std::cerr << "tandivo-standin: " << req.method << " " << req.path << " failed\n";
            }
            sendError(res, 500, "Internal error.");
        });
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
            // A route that wrote its own error keeps it. Only an empty answer, such as the 404 for
            // a path no route matches, is filled in.
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            sendError(res, res.status, res.status == 404 ? "Not found." : "Request failed.");
            return httplib::Server::HandlerResponse::Handled;
        }));
}

// Stops the server on SIGINT or SIGTERM (blocked in every thread, taken here
// with sigwait). A signal that comes before the server runs waits for it, as
// stopping a server that is not yet listening does nothing. Ending the guard
// wakes and joins its thread.
class StopOnSignal
{
public:
    StopOnSignal(httplib::Server &server, sigset_t stopSignals)
        : m_thread([this, &server, stopSignals] {
              // The thread inherits the signal mask of the one that makes it, so the signals must
              // be blocked before the guard is built, as sigwait requires.
              int signal = 0;
              sigwait(&stopSignals, &signal);
              // The flag ends this wait when the server will not run any more; without it the join
              // in the destructor could wait for ever.
              while (!server.is_running() && !m_ended)
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              server.stop();
          })
    {}
    ~StopOnSignal()
    {
        // The flag is set first, so that the thread finds it once it wakes. SIGTERM is blocked in
        // that thread, so sigwait takes it and the process does not end by it. If a signal has
        // already ended the thread, only the join is left to do.
        m_ended = true;
        pthread_kill(m_thread.native_handle(), SIGTERM);
        m_thread.join();
    }
    StopOnSignal(const StopOnSignal &) = delete;
    StopOnSignal &operator=(const StopOnSignal &) = delete;

private:
    // Declared before the thread, since members are made in this order and the thread may read the
    // flag as soon as it starts.
    std::atomic<bool> m_ended = false;
    std::thread m_thread;
};

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    if (!isLoopback(options->host))
        std::cerr << "tandivo-standin: listening on " << options->host << ", reachable from other machines\n";

    // Signals are taken by one thread that stops the server; block them before
    // any other thread starts so that none of those receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The database holds password hashes: files made here are the user's alone.
    umask(077);

    try {
        std::filesystem::create_directories(options->dataDir);
        SharedStore store((std::filesystem::path(options->dataDir) / "standin.sqlite").string());
        prepareStore(store, *options);

        httplib::Server server;
        // 32 MiB, or 33554432 bytes; the library answers 413 to a larger body.
        server.set_payload_max_length(32 * 1024 * 1024);
        // Long answers are written as they are read: a client that reads
        // slowly holds its answer, not the whole service, so it may.
        server.set_write_timeout(60, 0);
        answerErrorsAsJson(server);
        Routes routes(server, store);
        routes.setServerRole(options->role);
        addAllRoutes(routes);

        // Both ways of binding are brought to one form: the port in use, or a value not above 0 on
        // failure.
        const int port = options->port == 0
                             ? server.bind_to_any_port(options->host)
                             : (server.bind_to_port(options->host, options->port) ? options->port : -1);
        if (port <= 0) {
            std::cerr << "tandivo-standin: cannot listen on " << options->host << ":" << options->port
                      << "\n";
            return 1;
        }
        // Made last and so destroyed first: its thread is joined while the server it refers to
        // still exists. From here on a stop signal is acted on.
        const StopOnSignal stopper(server, stopSignals);
        // Printed only once the port is bound, so the address is the real one even when port 0 was
        // asked for. std::endl flushes it, so a program reading through a pipe gets it at once.
        std::cout << "tandivo-standin listening on http://" << options->host << ":" << port << std::endl;
        // Blocks until the server is stopped; a stop by signal then leads to the exit code 0.
        server.listen_after_bind();
    } catch (const std::exception &e) {
        std::cerr << "tandivo-standin: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
