/*
 * Defines the key constants and keeps the process-wide registry that says which key names are
 * known and what details they have. A query on an FKey goes to EKeys::GetKeyDetails, which makes
 * sure Initialize has run and then looks the name up in the registry's map. Initialize fills that
 * map from the built-in table through AddKey, the same entry point used for further keys. The
 * registry is shared by all threads and guarded by a single recursive mutex.
 */
#include "InputCoreTypes.h"

#include <mutex>
#include "Modules/ModuleManager.h"

// These constants only wrap a name; constructing one registers nothing. A key becomes valid
// through the BuiltInKeys row with the same name, so a new constant needs a row there as well.
const FKey EKeys::AnyKey("AnyKey");

const FKey EKeys::BackSpace("BackSpace");
const FKey EKeys::Tab("Tab");
const FKey EKeys::Enter("Enter");
const FKey EKeys::Pause("Pause");
const FKey EKeys::CapsLock("CapsLock");
const FKey EKeys::Escape("Escape");
const FKey EKeys::SpaceBar("SpaceBar");
const FKey EKeys::PageUp("PageUp");
const FKey EKeys::PageDown("PageDown");
const FKey EKeys::End("End");
const FKey EKeys::Home("Home");
const FKey EKeys::Left("Left");
const FKey EKeys::Up("Up");
const FKey EKeys::Right("Right");
const FKey EKeys::Down("Down");
const FKey EKeys::Insert("Insert");
const FKey EKeys::Delete("Delete");

// Digit keys are named by word but displayed as digits. They are distinct from the number pad:
// Seven is shown as "7", NumPadSeven as "Num 7".
const FKey EKeys::Zero("Zero");
const FKey EKeys::One("One");
const FKey EKeys::Two("Two");
const FKey EKeys::Three("Three");
const FKey EKeys::Four("Four");
const FKey EKeys::Five("Five");
const FKey EKeys::Six("Six");
const FKey EKeys::Seven("Seven");
const FKey EKeys::Eight("Eight");
const FKey EKeys::Nine("Nine");

const FKey EKeys::A("A");
const FKey EKeys::B("B");
const FKey EKeys::C("C");
const FKey EKeys::D("D");
const FKey EKeys::E("E");
const FKey EKeys::F("F");
const FKey EKeys::G("G");
const FKey EKeys::H("H");
const FKey EKeys::I("I");
const FKey EKeys::J("J");
const FKey EKeys::K("K");
const FKey EKeys::L("L");
const FKey EKeys::M("M");
const FKey EKeys::N("N");
const FKey EKeys::O("O");
const FKey EKeys::P("P");
const FKey EKeys::Q("Q");
const FKey EKeys::R("R");
const FKey EKeys::S("S");
const FKey EKeys::T("T");
const FKey EKeys::U("U");
const FKey EKeys::V("V");
const FKey EKeys::W("W");
const FKey EKeys::X("X");
const FKey EKeys::Y("Y");
const FKey EKeys::Z("Z");

const FKey EKeys::NumPadZero("NumPadZero");
const FKey EKeys::NumPadOne("NumPadOne");
const FKey EKeys::NumPadTwo("NumPadTwo");
const FKey EKeys::NumPadThree("NumPadThree");
const FKey EKeys::NumPadFour("NumPadFour");
const FKey EKeys::NumPadFive("NumPadFive");
const FKey EKeys::NumPadSix("NumPadSix");
const FKey EKeys::NumPadSeven("NumPadSeven");
const FKey EKeys::NumPadEight("NumPadEight");
const FKey EKeys::NumPadNine("NumPadNine");

// These five are the number pad's operators, displayed as "Num *", "Num +" and so on. Hyphen,
// Period and Slash further down are separate keys.
const FKey EKeys::Multiply("Multiply");
const FKey EKeys::Add("Add");
const FKey EKeys::Subtract("Subtract");
const FKey EKeys::Decimal("Decimal");
const FKey EKeys::Divide("Divide");

const FKey EKeys::F1("F1");
const FKey EKeys::F2("F2");
const FKey EKeys::F3("F3");
const FKey EKeys::F4("F4");
const FKey EKeys::F5("F5");
const FKey EKeys::F6("F6");
const FKey EKeys::F7("F7");
const FKey EKeys::F8("F8");
const FKey EKeys::F9("F9");
const FKey EKeys::F10("F10");
const FKey EKeys::F11("F11");
const FKey EKeys::F12("F12");

const FKey EKeys::NumLock("NumLock");
const FKey EKeys::ScrollLock("ScrollLock");

// Left and right are separate keys. The eight constants from here to RightCommand are the ones
// whose table rows carry the ModifierKey flag.
const FKey EKeys::LeftShift("LeftShift");
const FKey EKeys::RightShift("RightShift");
const FKey EKeys::LeftControl("LeftControl");
const FKey EKeys::RightControl("RightControl");
const FKey EKeys::LeftAlt("LeftAlt");
const FKey EKeys::RightAlt("RightAlt");
const FKey EKeys::LeftCommand("LeftCommand");
const FKey EKeys::RightCommand("RightCommand");

const FKey EKeys::Semicolon("Semicolon");
const FKey EKeys::Equals("Equals");
const FKey EKeys::Comma("Comma");
const FKey EKeys::Underscore("Underscore");
const FKey EKeys::Hyphen("Hyphen");
const FKey EKeys::Period("Period");
const FKey EKeys::Slash("Slash");
// Displayed as a backtick rather than by its name.
const FKey EKeys::Tilde("Tilde");
const FKey EKeys::LeftBracket("LeftBracket");
const FKey EKeys::Backslash("Backslash");
const FKey EKeys::RightBracket("RightBracket");
const FKey EKeys::Apostrophe("Apostrophe");

// No table row has the empty name, and FKey::IsValid rejects it before any lookup.
const FKey EKeys::Invalid(NAME_None);

namespace
{
	// One table row. Plain pointers and integers let the whole table be initialized as constant
	// data, so it is ready before any constructor runs.
	struct FBuiltInKey
	{
		const TCHAR* Name;
		const TCHAR* LongDisplayName;
		// Null means there is no short form; Initialize turns it into an empty text, and
		// GetDisplayName then falls back to the long name.
		const TCHAR* ShortDisplayName;
		// Bits from FKeyDetails::EKeyFlags; 0 marks an ordinary key.
		uint32 Flags;
	};

	// Built from names rather than the EKeys constants, so the table does not depend on the order
	// in which this library's statics are constructed.
	const FBuiltInKey BuiltInKeys[] = {
		{TEXT("AnyKey"), TEXT("Any Key"), nullptr, FKeyDetails::NotBlueprintBindableKey},
		{TEXT("BackSpace"), TEXT("Backspace"), nullptr, 0},
		{TEXT("Tab"), TEXT("Tab"), nullptr, 0},
		{TEXT("Enter"), TEXT("Enter"), nullptr, 0},
		{TEXT("Pause"), TEXT("Pause"), nullptr, 0},
		{TEXT("CapsLock"), TEXT("Caps Lock"), TEXT("Caps"), 0},
		{TEXT("Escape"), TEXT("Escape"), TEXT("Esc"), 0},
		{TEXT("SpaceBar"), TEXT("Space Bar"), TEXT("Space"), 0},
		{TEXT("PageUp"), TEXT("Page Up"), TEXT("PgUp"), 0},
		{TEXT("PageDown"), TEXT("Page Down"), TEXT("PgDn"), 0},
		{TEXT("End"), TEXT("End"), nullptr, 0},
		{TEXT("Home"), TEXT("Home"), nullptr, 0},
		{TEXT("Left"), TEXT("Left"), nullptr, 0},
		{TEXT("Up"), TEXT("Up"), nullptr, 0},
		{TEXT("Right"), TEXT("Right"), nullptr, 0},
		{TEXT("Down"), TEXT("Down"), nullptr, 0},
		{TEXT("Insert"), TEXT("Insert"), TEXT("Ins"), 0},
		{TEXT("Delete"), TEXT("Delete"), TEXT("Del"), 0},
		{TEXT("Zero"), TEXT("0"), nullptr, 0},
		{TEXT("One"), TEXT("1"), nullptr, 0},
		{TEXT("Two"), TEXT("2"), nullptr, 0},
		{TEXT("Three"), TEXT("3"), nullptr, 0},
		{TEXT("Four"), TEXT("4"), nullptr, 0},
		{TEXT("Five"), TEXT("5"), nullptr, 0},
		{TEXT("Six"), TEXT("6"), nullptr, 0},
		{TEXT("Seven"), TEXT("7"), nullptr, 0},
		{TEXT("Eight"), TEXT("8"), nullptr, 0},
		{TEXT("Nine"), TEXT("9"), nullptr, 0},
		{TEXT("A"), TEXT("A"), nullptr, 0},
		{TEXT("B"), TEXT("B"), nullptr, 0},
		{TEXT("C"), TEXT("C"), nullptr, 0},
		{TEXT("D"), TEXT("D"), nullptr, 0},
		{TEXT("E"), TEXT("E"), nullptr, 0},
		{TEXT("F"), TEXT("F"), nullptr, 0},
		{TEXT("G"), TEXT("G"), nullptr, 0},
		{TEXT("H"), TEXT("H"), nullptr, 0},
		{TEXT("I"), TEXT("I"), nullptr, 0},
		{TEXT("J"), TEXT("J"), nullptr, 0},
		{TEXT("K"), TEXT("K"), nullptr, 0},
		{TEXT("L"), TEXT("L"), nullptr, 0},
		{TEXT("M"), TEXT("M"), nullptr, 0},
		{TEXT("N"), TEXT("N"), nullptr, 0},
		{TEXT("O"), TEXT("O"), nullptr, 0},
		{TEXT("P"), TEXT("P"), nullptr, 0},
		{TEXT("Q"), TEXT("Q"), nullptr, 0},
		{TEXT("R"), TEXT("R"), nullptr, 0},
		{TEXT("S"), TEXT("S"), nullptr, 0},
		{TEXT("T"), TEXT("T"), nullptr, 0},
		{TEXT("U"), TEXT("U"), nullptr, 0},
		{TEXT("V"), TEXT("V"), nullptr, 0},
		{TEXT("W"), TEXT("W"), nullptr, 0},
		{TEXT("X"), TEXT("X"), nullptr, 0},
		{TEXT("Y"), TEXT("Y"), nullptr, 0},
		{TEXT("Z"), TEXT("Z"), nullptr, 0},
		{TEXT("NumPadZero"), TEXT("Num 0"), nullptr, 0},
		{TEXT("NumPadOne"), TEXT("Num 1"), nullptr, 0},
		{TEXT("NumPadTwo"), TEXT("Num 2"), nullptr, 0},
		{TEXT("NumPadThree"), TEXT("Num 3"), nullptr, 0},
		{TEXT("NumPadFour"), TEXT("Num 4"), nullptr, 0},
		{TEXT("NumPadFive"), TEXT("Num 5"), nullptr, 0},
		{TEXT("NumPadSix"), TEXT("Num 6"), nullptr, 0},
		{TEXT("NumPadSeven"), TEXT("Num 7"), nullptr, 0},
		{TEXT("NumPadEight"), TEXT("Num 8"), nullptr, 0},
		{TEXT("NumPadNine"), TEXT("Num 9"), nullptr, 0},
		{TEXT("Multiply"), TEXT("Num *"), nullptr, 0},
		{TEXT("Add"), TEXT("Num +"), nullptr, 0},
		{TEXT("Subtract"), TEXT("Num -"), nullptr, 0},
		{TEXT("Decimal"), TEXT("Num ."), nullptr, 0},
		{TEXT("Divide"), TEXT("Num /"), nullptr, 0},
		{TEXT("F1"), TEXT("F1"), nullptr, 0},
		{TEXT("F2"), TEXT("F2"), nullptr, 0},
		{TEXT("F3"), TEXT("F3"), nullptr, 0},
		{TEXT("F4"), TEXT("F4"), nullptr, 0},
		{TEXT("F5"), TEXT("F5"), nullptr, 0},
		{TEXT("F6"), TEXT("F6"), nullptr, 0},
		{TEXT("F7"), TEXT("F7"), nullptr, 0},
		{TEXT("F8"), TEXT("F8"), nullptr, 0},
		{TEXT("F9"), TEXT("F9"), nullptr, 0},
		{TEXT("F10"), TEXT("F10"), nullptr, 0},
		{TEXT("F11"), TEXT("F11"), nullptr, 0},
		{TEXT("F12"), TEXT("F12"), nullptr, 0},
		{TEXT("NumLock"), TEXT("Num Lock"), nullptr, 0},
		{TEXT("ScrollLock"), TEXT("Scroll Lock"), nullptr, 0},
		{TEXT("LeftShift"), TEXT("Left Shift"), nullptr, FKeyDetails::ModifierKey},
		{TEXT("RightShift"), TEXT("Right Shift"), nullptr, FKeyDetails::ModifierKey},
		{TEXT("LeftControl"), TEXT("Left Ctrl"), nullptr, FKeyDetails::ModifierKey},
		{TEXT("RightControl"), TEXT("Right Ctrl"), nullptr, FKeyDetails::ModifierKey},
		{TEXT("LeftAlt"), TEXT("Left Alt"), nullptr, FKeyDetails::ModifierKey},
		{TEXT("RightAlt"), TEXT("Right Alt"), nullptr, FKeyDetails::ModifierKey},
		{TEXT("LeftCommand"), TEXT("Left Cmd"), nullptr, FKeyDetails::ModifierKey},
		{TEXT("RightCommand"), TEXT("Right Cmd"), nullptr, FKeyDetails::ModifierKey},
		{TEXT("Semicolon"), TEXT("Semicolon"), TEXT(";"), 0},
		{TEXT("Equals"), TEXT("Equals"), TEXT("="), 0},
		{TEXT("Comma"), TEXT("Comma"), TEXT(","), 0},
		{TEXT("Underscore"), TEXT("Underscore"), TEXT("_"), 0},
		{TEXT("Hyphen"), TEXT("Hyphen"), TEXT("-"), 0},
		{TEXT("Period"), TEXT("Period"), TEXT("."), 0},
		{TEXT("Slash"), TEXT("Slash"), TEXT("/"), 0},
		{TEXT("Tilde"), TEXT("`"), nullptr, 0},
		{TEXT("LeftBracket"), TEXT("Left Bracket"), TEXT("["), 0},
		{TEXT("Backslash"), TEXT("Backslash"), TEXT("\\"), 0},
		{TEXT("RightBracket"), TEXT("Right Bracket"), TEXT("]"), 0},
		{TEXT("Apostrophe"), TEXT("Apostrophe"), TEXT("'"), 0},
	};

	// The state behind all EKeys queries. Both the flag and the map are read and written only with
	// Mutex held.
	struct FKeyRegistry
	{
		// Recursive because Initialize holds it while calling AddKey, which locks it again on the
		// same thread; a plain mutex could deadlock there.
		std::recursive_mutex Mutex;
		// Kept apart from the map's contents, because AddKey can put keys in the map before
		// Initialize has run, and a non-empty map would then not prove that the built-in keys are
		// there.
		bool bInitialized = false;
		// Entries are found by key name. Details are held by shared pointer, so a caller can go on
		// using them after the lock is released.
		TMap<FKey, TSharedPtr<FKeyDetails>> KeyDetailsMap;
	};

	// Creating the registry on first call makes it usable from static constructors in any order,
	// and the language guarantees that only one thread creates it.
	FKeyRegistry& GetKeyRegistry()
	{
		// Never destroyed: keys are looked up by statics of other modules until the very end.
		static FKeyRegistry* Registry = new FKeyRegistry();
		return *Registry;
	}

	// Note the swapped order: the text function takes the source string first, then the namespace,
	// then the key that identifies the text.
	FText MakeKeyText(const TCHAR* Key, const TCHAR* Display)
	{
		return FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(Display, TEXT("InputKeys"), Key);
	}
}

// Turns the flag bits into separate booleans. ModifierKey is 1 << 3 = 8, so flags of 8 set
// bIsModifierKey and leave the other two false. The flag word itself is not stored, so bits not
// tested here cannot be read back from the details.
FKeyDetails::FKeyDetails(const FKey InKey, const FText& InLongDisplayName, const uint32 InKeyFlags, const FName InMenuCategory, const FText& InShortDisplayName)
	: Key(InKey)
	, MenuCategory(InMenuCategory)
	, LongDisplayName(InLongDisplayName)
	, ShortDisplayName(InShortDisplayName)
	, bIsModifierKey((InKeyFlags & EKeyFlags::ModifierKey) != 0)
	, bIsGamepadKey((InKeyFlags & EKeyFlags::GamepadKey) != 0)
	, bIsMouseButton((InKeyFlags & EKeyFlags::MouseButton) != 0)
{
}

FText FKeyDetails::GetDisplayName(const bool bLongDisplayName) const
{
	// A request for the short name falls back to the long one when there is no short form: with
	// false, Escape gives "Esc" but Tab gives "Tab".
	return (bLongDisplayName || ShortDisplayName.IsEmpty()) ? LongDisplayName : ShortDisplayName;
}

// Cheap to call repeatedly: after the first run it only locks, checks the flag and returns.
void EKeys::Initialize()
{
	FKeyRegistry& Registry = GetKeyRegistry();
	// Taken before the flag is read, so a second thread arriving during the first run waits until
	// the table is complete instead of querying a half-filled map.
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	if (Registry.bInitialized)
	{
		return;
	}
	// Set before the loop so that a nested call on this thread, which the recursive mutex would
	// let through, returns above instead of registering everything again.
	Registry.bInitialized = true;
	for (const FBuiltInKey& Key : BuiltInKeys)
	{
		const FText ShortName = Key.ShortDisplayName ? MakeKeyText(Key.Name, Key.ShortDisplayName) : FText();
		// Built-in keys get no menu category. The temporary details object is enough, as AddKey
		// stores its own copy.
		AddKey(FKeyDetails(FKey(Key.Name), MakeKeyText(Key.Name, Key.LongDisplayName), Key.Flags, NAME_None, ShortName));
	}
}

// Does not call Initialize, so it can run before the built-in keys are in. A key added that early
// under a built-in name makes the duplicate check below fire later, when Initialize reaches that
// row.
void EKeys::AddKey(const FKeyDetails& KeyDetails)
{
	FKeyRegistry& Registry = GetKeyRegistry();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	const FKey& Key = KeyDetails.GetKey();
	// Reports a duplicate but does not stop: the Add below then replaces the earlier details.
	// Names ignore case, so "tab" counts as a duplicate of "Tab".
	ensureMsgf(!Registry.KeyDetailsMap.Contains(Key), TEXT("Adding a key that already exists"));
	// The details are copied into a new shared object. Pointers handed out earlier for the same
	// key keep the old details alive and unchanged.
	Registry.KeyDetailsMap.Add(Key, MakeShared<FKeyDetails>(KeyDetails));
}

// Lists every registered key, added ones included, in the map's own order, which callers should
// not rely on.
void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	Initialize();
	FKeyRegistry& Registry = GetKeyRegistry();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	// Whatever the caller's array held before is discarded.
	OutKeys.Reset();
	for (auto& Pair : Registry.KeyDetailsMap)
	{
		OutKeys.Add(Pair.Key);
	}
}

// Returns a null pointer for an unknown name, so callers must check it before use. This is the
// single lookup behind validity, modifier state and display names.
TSharedPtr<FKeyDetails> EKeys::GetKeyDetails(const FKey Key)
{
	Initialize();
	FKeyRegistry& Registry = GetKeyRegistry();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	const TSharedPtr<FKeyDetails>* Found = Registry.KeyDetailsMap.Find(Key);
	// The shared pointer is copied while the lock is still held. Found points into the map's
	// storage, which an AddKey on another thread could move once the lock is gone.
	return Found ? *Found : TSharedPtr<FKeyDetails>();
}

bool EKeys::IsModifierKey(FKey Key)
{
	return Key.IsModifierKey();
}

bool FKey::IsValid() const
{
	// The name test comes first, so an empty key costs no lock or lookup. A name such as
	// "NumPadTen" passes it but has no details, so it is invalid too.
	return !KeyName.IsNone() && EKeys::GetKeyDetails(*this).IsValid();
}

bool FKey::IsModifierKey() const
{
	const TSharedPtr<FKeyDetails> Details = EKeys::GetKeyDetails(*this);
	// An unknown key has no details and simply counts as no modifier.
	return Details.IsValid() && Details->IsModifierKey();
}

// Needs no registry, so it works for unregistered keys as well.
FString FKey::ToString() const
{
	return KeyName.ToString();
}

FText FKey::GetDisplayName(bool bLongDisplayName) const
{
	const TSharedPtr<FKeyDetails> Details = EKeys::GetKeyDetails(*this);
	// An unregistered key still gets readable text, its raw name, so callers need not check
	// validity first.
	return Details.IsValid() ? Details->GetDisplayName(bLongDisplayName) : FText::FromName(KeyName);
}

// The default module class is enough, because the keys register themselves on the first query
// rather than at module startup.
IMPLEMENT_MODULE(FDefaultModuleImpl, InputCore)
