#include "platform/scene/Scene.h"

#include <algorithm>

namespace platform {

Scene::Scene(Engine& engine, const ExecutionOrders& orders, std::string name)
    : engine_(&engine), executionOrders_(&orders), name_(std::move(name)) {}

Scene::~Scene() {
    for (SceneObject* root : GetRootObjects()) {
        DestroyRecursive(*root);
    }
    behaviours_.clear();
    registry_.clear();
    destroyedComponents_.clear();
    // Children before parents is not needed: objects hold no owning links to each other.
    objects_.clear();
    destroyedObjects_.clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* o = objects_.back().get();
    if (parent) {
        o->SetParent(parent, false);
    }
    return o;
}

bool Scene::IsComponentActive(const Component& c) {
    if (c.IsDestroyed()) {
        return false;
    }
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) {
        return b->IsActiveAndEnabled();
    }
    return c.GetSceneObject().IsActiveInHierarchy();
}

void Scene::Register(Component& c, std::type_index type) {
    registry_[type].push_back(&c);
    registeredType_.emplace(&c, type);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->executionOrder_ = executionOrders_->Get(type);
        // Appending keeps the list sorted unless the newcomer runs earlier than the last one.
        behavioursUnsorted_ = behavioursUnsorted_ ||
                              (!behaviours_.empty() && behaviours_.back()->executionOrder_ > b->executionOrder_);
        behaviours_.push_back(b);
    }
}

const std::vector<Behaviour*>& Scene::GetBehaviours() {
    if (behavioursUnsorted_) {
        // Stable: the list is sorted up to the newcomers, which are the newest, so ties stay in creation order.
        std::stable_sort(behaviours_.begin(), behaviours_.end(), [](const Behaviour* a, const Behaviour* b) {
            return a->executionOrder_ < b->executionOrder_;
        });
        behavioursUnsorted_ = false;
    }
    return behaviours_;
}

void Scene::Unregister(Component& c) {
    // Lists are compacted at the end of the frame, so destroying many objects at once stays linear.
    auto it = registeredType_.find(&c);
    if (it != registeredType_.end()) {
        dirtyTypes_.insert(it->second);
        registeredType_.erase(it);
    }
    if (dynamic_cast<Behaviour*>(&c)) {
        behavioursDirty_ = true;
    }
}

void Scene::CompactRegistries() {
    for (const std::type_index& type : dirtyTypes_) {
        auto& list = registry_[type];
        list.erase(std::remove_if(list.begin(), list.end(), [](const Component* c) { return c->IsDestroyed(); }),
                   list.end());
    }
    dirtyTypes_.clear();
    if (behavioursDirty_) {
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                         [](const Behaviour* b) { return b->IsDestroyed(); }),
                          behaviours_.end());
        behavioursDirty_ = false;
    }
}

void Scene::DestroyComponent(Component& c) {
    if (c.IsDestroyed()) {
        return;
    }
    auto* b = dynamic_cast<Behaviour*>(&c);
    c.MarkDestroyed();
    if (b) {
        b->RefreshActiveState();  // runs OnDisable when it was active
    }
    c.OnDestroy();
    Unregister(c);
}

void Scene::DestroyRecursive(SceneObject& o) {
    if (o.IsDestroyed()) {
        return;
    }
    // Behaviours see their object still alive in OnDisable, then everything goes missing together.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get()); b && !b->IsDestroyed()) {
            b->enabled_ = false;
            b->RefreshActiveState();
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        DestroyRecursive(*o.children_[i]);
    }
    o.MarkDestroyed();
    for (size_t i = 0; i < o.components_.size(); ++i) {
        DestroyComponent(*o.components_[i]);
    }
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->IsDestroyed() || &object->GetScene() != this) {
        return;
    }
    DestroyRecursive(*object);
    if (object->parent_ && !object->parent_->IsDestroyed()) {
        auto& siblings = object->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->parent_ = nullptr;
    }
}

void Scene::Destroy(Component* component) {
    if (!component || component->IsDestroyed()) {
        return;
    }
    DestroyComponent(*component);
}

void Scene::FlushDestroyed() {
    CompactRegistries();
    // Components destroyed on live objects.
    for (auto& o : objects_) {
        if (o->IsDestroyed()) {
            continue;
        }
        auto& list = o->components_;
        for (auto& c : list) {
            if (c->IsDestroyed()) {
                destroyedComponents_.push_back(std::move(c));
            }
        }
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    for (auto& o : objects_) {
        if (o->IsDestroyed()) {
            destroyedObjects_.push_back(std::move(o));
        }
    }
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    destroyedComponents_.clear();
    destroyedObjects_.clear();
}

std::vector<SceneObject*> Scene::GetObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) {
        if (!o->IsDestroyed()) {
            out.push_back(o.get());
        }
    }
    return out;
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (!o->IsDestroyed() && !o->GetParent()) {
            out.push_back(o.get());
        }
    }
    return out;
}

SceneObject* Scene::FindObject(const std::string& name) const {
    for (const auto& o : objects_) {
        if (!o->IsDestroyed() && o->GetName() == name) {
            return o.get();
        }
    }
    return nullptr;
}

void Scene::Activate() {
    if (active_) {
        return;
    }
    active_ = true;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        behaviours_[i]->RefreshActiveState();
    }
}

void Scene::TransferSurvivors(Scene& next) {
    CompactRegistries();
    // A survivor below a parent that does not survive leaves its parent first (keeping its world pose),
    // so that it is not lost with the parent.
    for (SceneObject* o : GetObjects()) {
        if (!o->SurvivesSceneLoads() || !o->GetParent()) {
            continue;
        }
        bool ancestorSurvives = false;
        for (SceneObject* a = o->GetParent(); a; a = a->GetParent()) {
            ancestorSurvives = ancestorSurvives || a->SurvivesSceneLoads();
        }
        if (!ancestorSurvives) {
            o->SetParent(nullptr, true);
        }
    }
    // Identity of survivors: a root object of the incoming scene that is marked to survive and has a
    // survivor's name is that survivor again (the same scene loaded anew). The survivor stays, so its music
    // keeps playing and its state is kept; the incoming copy goes before any of its hooks but Awake ran.
    std::set<std::string> survivorNames;
    for (SceneObject* root : GetRootObjects()) {
        if (root->SurvivesSceneLoads()) {
            survivorNames.insert(root->GetName());
        }
    }
    if (!survivorNames.empty()) {
        bool dropped = false;
        for (SceneObject* incoming : next.GetRootObjects()) {
            if (incoming->SurvivesSceneLoads() && survivorNames.count(incoming->GetName()) > 0) {
                next.Destroy(incoming);
                dropped = true;
            }
        }
        if (dropped) {
            next.FlushDestroyed();
        }
    }
    std::vector<SceneObject*> moving;
    for (SceneObject* root : GetRootObjects()) {
        if (root->SurvivesSceneLoads()) {
            std::vector<SceneObject*> stack{root};
            while (!stack.empty()) {
                SceneObject* o = stack.back();
                stack.pop_back();
                moving.push_back(o);
                for (SceneObject* c : o->children_) {
                    stack.push_back(c);
                }
            }
        }
    }
    for (SceneObject* o : moving) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
        for (const auto& c : o->components_) {
            if (c->IsDestroyed()) {
                continue;
            }
            const std::type_index type = registeredType_.at(c.get());
            registeredType_.erase(c.get());
            auto& list = registry_[type];
            list.erase(std::remove(list.begin(), list.end(), c.get()), list.end());
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), b), behaviours_.end());
            }
            next.Register(*c, type);
        }
        o->scene_ = &next;
        next.objects_.push_back(std::move(*it));
        objects_.erase(it);
    }
    // Told only once all are in place, so that a hook sees the whole moved hierarchy in its new scene.
    for (SceneObject* o : moving) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->components_[i]->IsDestroyed()) {
                o->components_[i]->OnMovedToScene(*this);
            }
        }
    }
}

} // namespace platform
