/*
 * Records each dialog and queues it until Answer picks an action, which waits for DeliverAnswers
 * to run it.
 */
#include "engine/headless/HeadlessServices.h"

namespace engine {

void HeadlessServices::ShowAlert(AlertDef alert)
{
    alertsShown.push_back(alert);
    open.push_back(std::move(alert));
}

bool HeadlessServices::Answer(AlertButton button)
{
    if (open.empty())
        return false;
    AlertDef alert = std::move(open.front());
    open.pop_front();
    answered.push_back(button == AlertButton::Positive ? alert.onPositive : alert.onNeutral);
    return true;
}

void HeadlessServices::DeliverAnswers()
{
    // Taken out first: an action may call Answer again, and that new answer then waits for the
    // next delivery.
    std::vector<std::function<void()>> run = std::move(answered);
    answered.clear();
    for (auto& fn : run)
        if (fn)
            fn();
}

} // namespace engine
