#pragma once
// The component library's object model without anything visible: objects, event handlers and
// components, which own what they create and find it again by name. Qt-free, so that the data
// access layer and hosts without windows build on it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// Owns the components created with it as owner; destroys them with itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    std::intptr_t Tag() const { return m_tag; }
    void SetTag(std::intptr_t tag) { m_tag = tag; }
    TComponent* Owner() const { return m_owner; }
    // The owned component of that name (case-insensitive, as the component library matches
    // names), or null.
    TComponent* FindComponent(const std::string& name) const;
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const { return m_components.at(index); }

protected:
    // Destroys the owned components now, last created first (a control calls it before its
    // widget goes, so that owned controls release their widgets themselves).
    void DestroyComponents();

private:
    std::string m_name;
    std::intptr_t m_tag = 0;
    TComponent* m_owner;
    std::vector<TComponent*> m_components;
};

#pragma GCC visibility pop
