// Position, rotation and scale of a GameObject, local to its parent, with world-space
// accessors. World values are cached and recomputed after any change up the hierarchy;
// changeStamp() moves on every such change so that systems (physics) can resync cheaply.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

enum class Space { Self, World };

// Told when a transform's world pose moves on (its stamp changes) or its object's layer
// changes, by a system that keeps a copy of them: physics lists what to sync at its next step
// this way instead of looking at every collider. A watcher is told once per change of stamp.
class TransformWatcher {
 public:
  virtual void TransformChanged() = 0;

 protected:
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

class Transform final : public Component {
 public:
  std::string_view TypeName() const override { return "Transform"; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World values are cached: only a change since the last read costs anything.
  Vector3 position() const { UpdateWorld(); return worldPosition_; }
  Quaternion rotation() const { UpdateWorld(); return worldRotation_; }
  Vector3 lossyScale() const { UpdateWorld(); return worldScale_; }
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }

  // Hierarchy (ownership lives in GameObject; these are views of it).
  Transform* parent() const;
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Finds a descendant by a path of child names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

  std::uint64_t changeStamp() const { return changeStamp_; }

  // A watcher stays attached until removed (adding it twice attaches it once); remove it
  // before it goes.
  void AddWatcher(TransformWatcher& w);
  void RemoveWatcher(TransformWatcher& w);

 private:
  friend class GameObject;
  void MarkDirty();
  void TellWatchers() const;
  void UpdateWorld() const {
    if (worldDirty_) ComposeWorld();
  }
  void ComposeWorld() const;

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};

  mutable bool worldDirty_ = true;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{1, 1, 1};
  std::uint64_t changeStamp_ = 0;
  TransformWatcher* watchers_ = nullptr;
};

}  // namespace Platform
