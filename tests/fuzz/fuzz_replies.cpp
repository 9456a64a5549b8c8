// libFuzzer entry: the first byte picks the handler, the second the game, the rest is the reply.
//   cmake -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DVELMORA_BUILD_GUI=OFF \
//         -DVELMORA_BUILD_SERVER=OFF && cmake --build build-fuzz --target velmora-fuzz-replies
//   VELMORA_FUZZ_SEEDS=corpus build-fuzz/tests/fuzz/velmora-fuzz-replies -runs=0   # the seeds
//   build-fuzz/tests/fuzz/velmora-fuzz-replies -max_total_time=60 corpus
// VELMORA_FUZZ_TARGET=<n> keeps every input on target n (ReplyFuzzing.h's order), so one run
// spends its time on one handler; the first byte is then ignored.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ReplyFuzzing.h"
#include "ReplyMutator.h"

namespace {

int g_fixedTarget = -1;

// Every target's seeds as inputs of this entry, one file each, named by their hash.
void writeSeeds(const QString& folder) {
    QDir().mkpath(folder);
    for (int target = 0; target < velmora::fuzz::kTargetCount; ++target) {
        if (g_fixedTarget >= 0 && target != g_fixedTarget)
            continue;
        for (int game = 0; game < 3; ++game) {
            for (const QByteArray& seed :
                 velmora::fuzz::seedReplies(velmora::fuzz::Target(target), game)) {
                const QByteArray input = QByteArray(1, char(target)) + char(game) + seed;
                const QByteArray name =
                    QCryptographicHash::hash(input, QCryptographicHash::Sha1).toHex();
                QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
                if (file.open(QIODevice::WriteOnly))
                    file.write(input);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    bool ok = false;
    const int fixed = qEnvironmentVariableIntValue("VELMORA_FUZZ_TARGET", &ok);
    if (ok && fixed >= 0 && fixed < velmora::fuzz::kTargetCount)
        g_fixedTarget = fixed;
    const QString seeds = qEnvironmentVariable("VELMORA_FUZZ_SEEDS");
    if (!seeds.isEmpty())
        writeSeeds(seeds);
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Half the mutations know the shape of a reply (values of the wrong type or range, lists of the
// wrong length, keys dropped); the other half are libFuzzer's own byte edits.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    if (size < 2 || seed % 2 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    velmora::fuzz::ReplyMutator mutator(seed);
    const QByteArray body =
        mutator.mutate(QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    if (size_t(body.size()) + 2 > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data + 2, body.constData(), size_t(body.size()));
    return size_t(body.size()) + 2;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const auto target = velmora::fuzz::Target(
        g_fixedTarget >= 0 ? g_fixedTarget : data[0] % velmora::fuzz::kTargetCount);
    velmora::fuzz::runReply(
        target, data[1], QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
    return 0;
}
