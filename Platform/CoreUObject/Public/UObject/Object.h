#pragma once

#include "UObject/UObjectBaseUtility.h"
#include "Serialization/Archive.h"

class UWorld;
class FProperty;
struct FPropertyChangedEvent;

class UObject : public UObjectBaseUtility
{
public:
	using Super = UObject;
	using ThisClass = UObject;
	COREUOBJECT_API static UClass* StaticClass();

	COREUOBJECT_API UObject();
	COREUOBJECT_API virtual ~UObject() override;

	// Writes or reads the object's state; derived classes serialise their own fields after
	// calling the parent.
	COREUOBJECT_API virtual void Serialize(FArchive& Ar);
	// Records the object in the open transaction, once per transaction, and dirties its package.
	COREUOBJECT_API virtual bool Modify(bool bAlwaysMarkDirty = true);
	COREUOBJECT_API virtual bool CanModify() const;
	virtual void PostInitProperties() {}
	virtual void PostLoad() {}
	virtual void PostDuplicate(bool bDuplicateForPIE) { (void)bDuplicateForPIE; }
	virtual void PreEditChange(FProperty* PropertyAboutToChange) { (void)PropertyAboutToChange; }
	// Tells the object it was edited as a whole: PostEditChangeProperty with no property.
	COREUOBJECT_API virtual void PostEditChange();
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) { (void)PropertyChangedEvent; }
	// Called before an undo or redo restores the object's state: by default PreEditChange(nullptr).
	COREUOBJECT_API virtual void PreEditUndo();
	// Called after an undo or redo restored the object's state: by default PostEditChange().
	COREUOBJECT_API virtual void PostEditUndo();
	virtual void PostTransacted() {}
	virtual void BeginDestroy() {}
	virtual bool IsAsset() const { return false; }
	COREUOBJECT_API virtual UWorld* GetWorld() const;
	COREUOBJECT_API bool ConditionalBeginDestroy();

	template<class TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false);

private:
	// Stand-in only: tests read the counters through FStandInObjectProbe, which the plug-in cannot see.
	friend struct FStandInObjectProbe;
	int32 PostEditChangeCount = 0;
};

COREUOBJECT_API bool IsValid(const UObject* Test);
inline bool IsValidChecked(const UObject* Test) { return !Test->IsGarbage(); }
template<class T>
T* GetValid(T* Test) { return IsValid(Test) ? Test : nullptr; }

#include "UObject/UObjectGlobals.h"
#include "UObject/Package.h"

template<class TReturnType>
TReturnType* UObject::CreateDefaultSubobject(FName SubobjectName, bool bTransient)
{
	EObjectFlags Flags = RF_DefaultSubObject | (GetFlags() & RF_Transactional);
	if (bTransient)
	{
		Flags |= RF_Transient;
	}
	return NewObject<TReturnType>(this, TReturnType::StaticClass(), SubobjectName, Flags);
}
