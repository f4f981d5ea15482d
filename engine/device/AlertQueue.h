#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/AppServices.h"

namespace engine {

/// The alert dialogs of a back end that draws them in the game (AlertPanel): the standing ones, oldest
/// first, and the actions of those answered, which run at the start of the next frame.
class AlertQueue
{
public:
    enum class Button
    {
        Positive,
        Neutral,
    };

    void Show(AlertDef alert) { open.push_back(std::move(alert)); }
    /// The dialog on top (the oldest still standing), or nullptr.
    const AlertDef* Standing() const { return open.empty() ? nullptr : &open.front(); }
    /// Answers the dialog on top; its action runs at the next DeliverAnswers().
    void Answer(Button button);
    /// Runs the actions answered since the last call, in the order they were answered.
    void DeliverAnswers();

private:
    std::deque<AlertDef> open;
    std::vector<std::function<void()>> answered;
};

} // namespace engine
