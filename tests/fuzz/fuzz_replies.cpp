// libFuzzer entry: the first byte picks the handler, the second the game, the rest is the reply.
//   cmake -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DVELMORA_BUILD_GUI=OFF \
//         -DVELMORA_BUILD_SERVER=OFF && cmake --build build-fuzz --target velmora-fuzz-replies
//   build-fuzz/tests/fuzz/velmora-fuzz-replies -max_total_time=60
#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdint>

#include "ReplyFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const auto target = velmora::fuzz::Target(data[0] % velmora::fuzz::kTargetCount);
    velmora::fuzz::runReply(
        target, data[1], QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    return 0;
}
