#include "engine/ResultFetch.h"

#include "base/GameProfile.h"
#include "base/Session.h"
#include "engine/EngineLog.h"
#include "engine/GameReply.h"
#include "net/Reply.h"
#include "net/ServerClient.h"

namespace velmora {

ResultFetch::ResultFetch(RoundContext& context, const GameProfile& profile, MoneyLedger& money,
                         Hooks hooks)
    : m_context(context), m_profile(profile), m_money(money), m_hooks(std::move(hooks)) {}

void ResultFetch::setUp(VisitId visit) {
    m_visit = visit;
    m_out = false;
    m_triesLeft = 0;
    stop();
}

void ResultFetch::start() {
    if (m_out)
        return;
    m_triesLeft = m_profile.resultTries;
    fetch();
}

void ResultFetch::fetch() {
    if (!m_hooks.shown())
        return;
    m_out = true;
    const FormFields fields =
        FormFields::forGame(Endpoint::DrawBet, m_context.session, m_profile.gameId);
    const VisitId visit = m_visit;
    // The draw it asks for is the one of the round running now.
    const quint64 round = m_hooks.round();
    const MoneyLedger::Sequence sent = m_money.send();
    m_context.client.post(Endpoint::DrawBet, isSecureFor(Endpoint::DrawBet, m_profile.gameId),
                          std::nullopt, fields,
                          [this, visit, round, sent](const RequestOutcome& outcome) {
                              handle(visit, round, sent, outcome);
                          });
}

void ResultFetch::failedTry(bool wait) {
    auto retry = [this] {
        --m_triesLeft;
        if (m_triesLeft > 0)
            fetch();
        else
            m_hooks.close(LeaveReason::DrawNotReceived);
    };
    if (!wait) {
        retry();
        return;
    }
    m_out = true;
    m_waitTimer =
        m_context.scheduler.once(Millis(1000 * m_profile.waitRetrySeconds),
                                 m_context.visits.guard(m_visit, std::function<void()>(retry)));
}

void ResultFetch::handle(VisitId visit, quint64 round, MoneyLedger::Sequence sent,
                         const RequestOutcome& outcome) {
    if (visit != m_visit || !m_hooks.shown())
        return;
    m_out = false;
    // A second request's reply for a draw already presented would mark it received again, and
    // the next round's end would present it once more.
    if (m_hooks.presented(round)) {
        qCDebug(lcEngine) << "draw reply of a round already presented dropped";
        return;
    }
    // Without a reply the fetch asks again at once; a reply that is not JSON closes the screen.
    const std::optional<Reply> reply = readGameReply(outcome, NoReply::Handled, m_hooks.close);
    if (!reply) {
        if (!outcome.completed())
            failedTry(false);
        return;
    }
    switch (reply->status()) {
        case Reply::Status::Wait:
            failedTry(true);
            return;
        case Reply::Status::True: {
            std::optional<DrawResult> result =
                decodeDrawResult(*reply, m_profile, m_context.session.gameCount);
            if (!result) {
                qCWarning(lcEngine)
                    << "draw result of game" << m_profile.gameId << "cannot be decoded";
                m_hooks.close(LeaveReason::DrawUnreadable);
                return;
            }
            m_hooks.arrived(std::move(*result), sent);
            return;
        }
        default:
            break;
    }
    const QString msg = reply->text(QStringLiteral("msg")).value_or(QString());
    if (msg == QLatin1StringView("fail") || msg == QLatin1StringView("Fail")) {
        m_hooks.close(LeaveReason::DrawRefused);
        return;
    }
    // Neither wait nor result nor refusal: counted as a failed try, or the round would never be
    // presented.
    failedTry(true);
}

}  // namespace velmora
