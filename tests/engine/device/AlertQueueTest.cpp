/*
 * Drives the alert queue without any real dialog: Show adds one, Answer presses a button on the
 * oldest and takes it off, and DeliverAnswers later runs the chosen actions. The tests read the
 * standing title and the `ran` list to see that these steps stay apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/AlertQueue.h"

namespace {

using Button = engine::AlertQueue::Button;

// Dialogs that write "title.button" when answered, so a test compares the whole order at once.
class AlertQueueTest : public ::testing::Test
{
protected:
    engine::AlertQueue queue;
    std::vector<std::string> ran;

    engine::AlertDef Dialog(const std::string& title)
    {
        // The actions copy the title, because the caller's string may be gone by the time an
        // answer is delivered.
        return {title,
                "Message",
                "Yes",
                "Later",
                [this, title] { ran.push_back(title + ".yes"); },
                [this, title] { ran.push_back(title + ".later"); }};
    }
};

TEST_F(AlertQueueTest, TheOldestStandsOnTopAndActionsRunAtTheNextDeliveryInTheOrderAnswered)
{
    EXPECT_EQ(queue.Standing(), nullptr);
    queue.Show(Dialog("a"));
    queue.Show(Dialog("b"));
    ASSERT_NE(queue.Standing(), nullptr);
    EXPECT_EQ(queue.Standing()->title, "a");
    queue.Answer(Button::Neutral);
    ASSERT_NE(queue.Standing(), nullptr);
    EXPECT_EQ(queue.Standing()->title, "b");
    queue.Answer(Button::Positive);
    EXPECT_EQ(queue.Standing(), nullptr);
    EXPECT_TRUE(ran.empty()) << "answers wait for the start of the next frame";
    queue.DeliverAnswers();
    EXPECT_EQ(ran, (std::vector<std::string>{"a.later", "b.yes"}));
    queue.DeliverAnswers();
    EXPECT_EQ(ran.size(), 2u) << "each action runs once";
}

TEST_F(AlertQueueTest, ADialogShownByAnActionWaitsForItsOwnAnswer)
{
    engine::AlertDef first = Dialog("a");
    // Calls Show from inside DeliverAnswers, so the queue has to accept a new dialog while it is
    // delivering.
    first.onPositive = [this] {
        ran.push_back("a.yes");
        queue.Show(Dialog("b"));
    };
    queue.Show(std::move(first));
    queue.Answer(Button::Positive);
    queue.DeliverAnswers();
    ASSERT_NE(queue.Standing(), nullptr);
    EXPECT_EQ(queue.Standing()->title, "b");
    queue.DeliverAnswers();
    EXPECT_EQ(ran, std::vector<std::string>{"a.yes"}) << "b is not answered yet";
}

TEST_F(AlertQueueTest, AnAnswerWithNoDialogOrNoActionRunsNothing)
{
    // This answer must not be kept for the next dialog: applied to "a", it would put "a.yes" into
    // `ran`.
    queue.Answer(Button::Positive); // nothing stands
    engine::AlertDef silent = Dialog("a");
    silent.onNeutral = nullptr;
    queue.Show(std::move(silent));
    queue.Answer(Button::Neutral);
    EXPECT_EQ(queue.Standing(), nullptr) << "the dialog goes, though its button has no action";
    queue.DeliverAnswers();
    EXPECT_TRUE(ran.empty());
}

} // namespace
