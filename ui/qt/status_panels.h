#pragma once
// The status bar with its three fixed-width panels, following the status model.
#include "app/controls.h"

#include <QLabel>
#include <QStatusBar>

#include <array>

namespace qv::qt {

class StatusPanels : public QStatusBar {
public:
    static constexpr int kHeight = 19;
    static constexpr char16_t kHint[] = u"入力候補表示 = [Ctrl+Space] / DblClick";

    StatusPanels(StatusBarModel& model, QWidget* parent = nullptr);

    const QLabel& panel(int index) const { return *panels_.at(static_cast<std::size_t>(index)); }

private:
    std::array<QLabel*, 4> panels_{};
};

} // namespace qv::qt
