// The program's resources by number, as the resource script lays them out.
#pragma once

// An icon of the program's resources. Cheap to copy; null when the program
// has no icon of that number.
class IconHandle {
  public:
    IconHandle() = default;
    int ResourceId() const { return m_resourceId; }
    explicit operator bool() const { return m_resourceId != 0; }

  private:
    friend IconHandle LoadIcon(int resourceId);
    explicit IconHandle(int resourceId) : m_resourceId(resourceId) {}
    int m_resourceId = 0;
};

IconHandle LoadIcon(int resourceId);

// True when the program carries a bitmap of that number.
bool HasBitmapResource(int resourceId);
