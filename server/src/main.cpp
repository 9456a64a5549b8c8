/*
 * Starts the server from its command line and runs it until it is stopped. Parsed options lead to
 * the data directories, then the certificate, then the game service, and last the HTTP server,
 * whose requests and ticks are passed to the service. The exit status is 0 for help or a normal
 * stop, 1 for an exception at start or while running, and 2 for a bad command line.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "certificate.hpp"
#include "game_clock.hpp"
#include "game_service.hpp"
#include "http_server.hpp"
#include "options.hpp"

int main(int argc, char** argv) {
    using namespace velmora;
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "velmora-server: " << parsed.error << "\nTry --help.\n";
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    try {
        std::filesystem::create_directories(options.dataDir);
        // A bare file name such as game.db has an empty parent, so there is no directory to make
        // for it.
        if (const auto parent = std::filesystem::path(options.dbPath).parent_path();
            !parent.empty()) {
            std::filesystem::create_directories(parent);
        }
        const CertificatePair cert =
            loadOrCreateCertificate(options.certFile, options.keyFile, options.dataDir);
        // Service and faults are declared before the server, which refers to both, so they are
        // destroyed after it.
        GameService service(options, GameClock());
        FaultInjector faults(options.faults);

        HttpServerConfig config;
        config.host = options.host;
        config.port = options.port;
        config.certPem = cert.certPem;
        config.keyPem = cert.keyPem;
        config.maxBodyBytes = options.maxBodyBytes;
        config.threads = options.threads;
        HttpServer server(
            config,
            [&service](std::string_view method, std::string_view target, std::string_view body,
                       GameService::Done done) {
                service.handle(method, target, body, std::move(done));
            },
            &faults);
        // Set before run(), which starts the timer only if a tick is there.
        server.setTicker([&service] { service.settle(); }, std::chrono::milliseconds(500));

        // The port is bound by now, so port() gives the real number even when the options asked
        // for 0.
        std::cout << "velmora-server listening on " << options.host << ':' << server.port()
                  << " (HTTP and HTTPS on the same port)\n"
                  << (cert.generated ? "generated self-signed certificate: " : "certificate: ")
                  << cert.certPath << '\n'
                  << "database: " << options.dbPath << '\n';
        for (const auto& user : options.users) {
            std::cout << "demo user: " << user.name << '\n';
        }
        std::cout << std::flush;
        server.run();
        // What a write may have waited for at most: the load harness reads it.
        std::cout << "writer: longest turn " << service.longestWriterTurn().count() / 1000.0
                  << " ms of " << service.writerTurns() << " turns\n"
                  << "velmora-server stopped\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "velmora-server: " << e.what() << '\n';
        return 1;
    }
}
