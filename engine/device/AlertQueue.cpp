#include "engine/device/AlertQueue.h"

namespace engine {

void AlertQueue::Answer(Button button)
{
    if (open.empty())
        return;
    AlertDef alert = std::move(open.front());
    open.pop_front();
    std::function<void()>& action = button == Button::Positive ? alert.onPositive : alert.onNeutral;
    if (action)
        answered.push_back(std::move(action));
}

void AlertQueue::DeliverAnswers()
{
    // Actions may show new dialogs; those wait for the next answer.
    std::vector<std::function<void()>> now;
    now.swap(answered);
    for (auto& action : now)
        action();
}

} // namespace engine
