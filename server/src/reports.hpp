#pragma once

#include "request.hpp"

namespace velmora {

// What a retailer reads back: the ticket history pages, the account and games reports and the
// credit ledger. Reads only.
class Reports {
public:
    explicit Reports(const ServiceContext& context);

    static constexpr int kPageRows = 50;

    json gameSummary(Request& r);
    json account(Request& r);
    json gamesReport(Request& r);
    json transactions(Request& r);

private:
    const Options& options_;
};

}  // namespace velmora
