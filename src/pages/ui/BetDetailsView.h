#pragma once

#include "ui/PanelItem.h"

namespace velmora {

class BetDetails;
class PageListItem;

// The bet-details window over the history page: the stake of each position and the win.
class BetDetailsView : public PanelItem {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 560;
    static constexpr qreal kHeight = 440;

    BetDetailsView(BetDetails& model, bool showsWin, QGraphicsItem* parent = nullptr);

    PageListItem* list() const { return m_list; }

private:
    void showRows();

    BetDetails& m_model;
    bool m_showsWin;
    PageListItem* m_list;
};

}  // namespace velmora
