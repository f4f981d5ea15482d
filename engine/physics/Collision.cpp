/*
 * Gives checked access to a collision's contact points; FirstContact relies on them being sorted
 * deepest first.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Assert.h"

namespace engine {

const ContactPoint& Collision::FirstContact() const
{
    ENGINE_ASSERT(!contacts.empty(), "Collision::FirstContact: no contact points (a hand-made Collision?)");
    return contacts.front();
}

const ContactPoint& Collision::GetContact(size_t index) const
{
    // With two contacts, indices 0 and 1 pass and 2 asserts.
    ENGINE_ASSERT(index < contacts.size(), "Collision::GetContact: index " + std::to_string(index) +
                                               " out of " + std::to_string(contacts.size()));
    return contacts[index];
}

} // namespace engine
