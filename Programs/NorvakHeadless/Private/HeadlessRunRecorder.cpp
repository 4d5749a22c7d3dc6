/*
 * Works out what each command did by comparing the editor before and after it. BeginCommand takes
 * a snapshot of the loaded meshes, the mesh each level component shows and the undo position, and
 * opens a command record. Notifications and log lines are added to that record until EndCommand
 * closes it, where RecordRun sorts the selected components into updated or skipped. The results go
 * into one FHeadlessRunRecord held by reference, which must outlive the recorder. Frozen nodes
 * have to be recorded before the commands that should list them, and changed nodes noted after the
 * last bake.
 */
#include "HeadlessRunRecorder.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Containers/StringConv.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/Actor.h"
#include "Selection.h"
#include "UObject/UObjectHash.h"
#include "GltfDocument.h"
#include "GltfLevel.h"

namespace NorvakHeadless
{
	namespace
	{
		// The plug-in's log lines and the program's own warnings, by a phrase each contains.
		struct FWarningPattern
		{
			const TCHAR* Phrase;
			const TCHAR* Code;
		};
		// The first phrase that matches wins. RecordRun draws skips and counts from some of these
		// codes, so when a message is reworded its phrase must follow, or the line becomes a plain
		// "warning" and those facts are lost.
		const FWarningPattern WarningPatterns[] = {
			{TEXT("is rotated and the bake scale is non-uniform"), TEXT("socket-rotated-nonuniform")},
			{TEXT("sphere / capsule / rotated box collision is approximate"), TEXT("collision-nonuniform")},
			{TEXT("were not transformed -- they keep their old transform"), TEXT("collision-untransformed")},
			{TEXT("parent combines non-uniform scale with rotation"), TEXT("unrepresentable-parent")},
			{TEXT("duplicate could not be created"), TEXT("duplicate-not-created")},
			{TEXT("the duplicate that was created is left behind"), TEXT("duplicate-left-unused")},
			{TEXT(": zero scale ("), TEXT("zero-scale")},
			{TEXT("no source geometry to bake"), TEXT("no-source-geometry")},
			{TEXT("has a matrix with shear"), TEXT("sheared-node")},
			{TEXT("its frozen children keep their place"), TEXT("frozen-children-regrouped")},
		};

		// The transaction context by which RecordRun tells the plug-in's own transaction from
		// others in the undo buffer.
		const TCHAR* const RunContext = TEXT("NorvakTransform");

		// Null without an editor or when its transactor is of another class; callers then leave
		// out what they would learn from the undo buffer.
		UTransBuffer* GetTransBuffer()
		{
			return GEditor ? Cast<UTransBuffer>(GEditor->Trans.Get()) : nullptr;
		}

		// What the warning is about: the plug-in starts its lines with the name and a colon, the
		// importer and exporter quote it.
		FString GetWarningSubject(const FString& Text)
		{
			// "SM_Crate: zero scale (" has its colon at 8 and no space before it, so the subject
			// is "SM_Crate". With a space before the colon the start is taken for prose, and the
			// quoted name is used. A colon inside an object path does not count, as no space
			// follows it.
			const int32 Colon = Text.Find(TEXT(": "));
			if (Colon > 0 && !Text.Left(Colon).Contains(TEXT(" ")))
			{
				return Text.Left(Colon);
			}
			return GetQuotedName(Text);
		}

		FHeadlessWarningRecord MakeWarning(const FString& Text)
		{
			return FHeadlessWarningRecord{GetWarningCode(Text), GetWarningSubject(Text), Text};
		}

		bool IsCancel(const FHeadlessPromptRecord& Prompt)
		{
			return Prompt.Answer == TEXT("Cancel") || Prompt.Answer == TEXT("closed");
		}

		// An empty list selects nothing here, so a caller for whom "no patterns" means everything
		// must test for that first.
		bool IsSelectedBy(const FString& Name, const TArray<FString>& Patterns)
		{
			for (const FString& Pattern : Patterns)
			{
				if (MatchesGlob(Name, Pattern))
				{
					return true;
				}
			}
			return false;
		}

		TArray<AActor*> GetSelectedActors()
		{
			TArray<AActor*> Actors;
			if (GEditor)
			{
				GEditor->GetSelectedActors()->GetSelectedObjects<AActor>(Actors);
			}
			return Actors;
		}

		// The set is a snapshot to compare addresses with: a mesh missing from the one taken
		// before a command was made during it. The cast holds because the search returns objects
		// of this class or derived from it.
		std::set<const UStaticMesh*> GetAllMeshes()
		{
			TArray<UObject*> Objects;
			GetObjectsOfClass(UStaticMesh::StaticClass(), Objects);
			std::set<const UStaticMesh*> Meshes;
			for (const UObject* Object : Objects)
			{
				Meshes.insert(static_cast<const UStaticMesh*>(Object));
			}
			return Meshes;
		}
	}

	FString GetQuotedName(const FString& Text)
	{
		// In "Node 'SM_Crate' is" the quotes are at 5 and 14, so 8 characters are taken from 6.
		// With no quote or just one, Close is INDEX_NONE, which is never above Open, and the
		// result is empty.
		const int32 Open = Text.Find(TEXT("'"));
		const int32 Close = Open >= 0 ? Text.Find(TEXT("'"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Open + 1) : INDEX_NONE;
		return Close > Open ? Text.Mid(Open + 1, Close - Open - 1) : FString();
	}

	FString GetWarningCode(const FString& Text)
	{
		for (const FWarningPattern& Pattern : WarningPatterns)
		{
			if (Text.Contains(Pattern.Phrase))
			{
				return Pattern.Code;
			}
		}
		return TEXT("warning");
	}

	bool IsApproximation(const FString& Code)
	{
		return Code == TEXT("socket-rotated-nonuniform") || Code == TEXT("collision-nonuniform") || Code == TEXT("collision-untransformed");
	}

	// Every static mesh component of the level's live node actors.
	template <typename FunctionType>
	void ForEachLevelMeshComponent(const FGltfLevel& Level, FunctionType&& Function)
	{
		// Entries that are null or marked for destruction are passed over. Instanced components
		// are visited too, since their class derives from the static mesh component.
		for (const AActor* Actor : Level.NodeActors)
		{
			if (!IsValid(Actor))
			{
				continue;
			}
			TArray<UStaticMeshComponent*> Components;
			Actor->GetComponents(Components);
			for (const UStaticMeshComponent* Component : Components)
			{
				Function(Actor, Component);
			}
		}
	}
}

using namespace NorvakHeadless;

// RunStart copies StageStart, which works because StageStart is declared before it in the class.
FHeadlessRunRecorder::FHeadlessRunRecorder(FHeadlessRunRecord& InRecord)
	: Record(InRecord)
	, StageStart(std::chrono::steady_clock::now())
	, RunStart(StageStart)
{
}

void FHeadlessRunRecorder::BeginStage(const TCHAR* Stage)
{
	// One reading of the clock both ends the old stage and starts the new one, so no time is lost
	// between them. On the first call no stage is open and nothing is recorded; the time since
	// construction then counts towards the run but no stage.
	const auto Now = std::chrono::steady_clock::now();
	if (!StageName.IsEmpty())
	{
		Record.Stages.Add(FHeadlessStageRecord{StageName, std::chrono::duration<double>(Now - StageStart).count()});
	}
	StageName = Stage;
	StageStart = Now;
}

void FHeadlessRunRecorder::AddLevelWarnings(const TArray<FString>& Texts)
{
	for (const FString& Text : Texts)
	{
		Record.Warnings.Add(MakeWarning(Text));
	}
}

void FHeadlessRunRecorder::RecordFrozenNodes(const FGltfLevel& Level, const FGltfDocument& Document)
{
	const std::vector<tinygltf::Node>& Nodes = Document.Model.nodes;
	for (size_t Node = 0; Node < Level.FrozenNodes.size() && Node < Nodes.size(); ++Node)
	{
		// Nodes without a mesh have nothing a command could bake, and nodes without a reason were
		// not frozen, so neither is listed.
		if (!Level.FrozenNodes[Node] || Nodes[Node].mesh < 0 || Node >= Level.FreezeReasons.size() || !Level.FreezeReasons[Node])
		{
			continue;
		}
		const FString Why = Level.FreezeReasons[Node];
		const int32 Root = Level.FreezeRoots[Node];
		FHeadlessSkipRecord Skip;
		Skip.Actor = UE::String::FromUtf8(Nodes[Node].name.c_str());
		// Spaces turn into hyphens to make a single-word code: a reason "a b" would give
		// "frozen-a-b".
		Skip.Code = FString(TEXT("frozen-")) + Why.Replace(TEXT(" "), TEXT("-"));
		// A node that is its own freeze root is described by its own reason. One frozen because of
		// another node names that node, so the user can find the cause; a root outside the node
		// list falls back to the plain text.
		if (Root == int32(Node) || Root < 0 || size_t(Root) >= Nodes.size())
		{
			Skip.Reason = FString::Printf(TEXT("%s node, kept as it is"), *Why);
		}
		else
		{
			Skip.Reason = FString::Printf(TEXT("below the %s node '%s', kept as it is"), *Why, *UE::String::FromUtf8(Nodes[size_t(Root)].name.c_str()));
		}
		Record.Frozen.Add(MoveTemp(Skip));
	}
}

FString FHeadlessRunRecorder::DescribeCommand(const FHeadlessCommand& Command)
{
	switch (Command.Kind)
	{
	case EHeadlessCommandKind::Bake: return TEXT("bake");
	case EHeadlessCommandKind::Pivot: return FString(TEXT("pivot ")) + Command.Argument;
	case EHeadlessCommandKind::Press: return FString::Printf(TEXT("press \"%s\""), *Command.Argument);
	case EHeadlessCommandKind::Menu: return TEXT("menu");
	case EHeadlessCommandKind::Undo: return TEXT("undo");
	case EHeadlessCommandKind::Redo: return TEXT("redo");
	case EHeadlessCommandKind::Select: return FString(TEXT("--select ")) + Command.Argument;
	}
	return FString();
}

// Call this once the selection is made and before the command runs: the snapshot and the recorded
// selection are taken here and cannot be recovered later.
void FHeadlessRunRecorder::BeginCommand(const FHeadlessCommand& Command, const FGltfLevel& Level, const TArray<FString>& Patterns, int32 PromptsSoFar)
{
	State = FCommandState();
	State.bActive = true;
	State.Kind = Command.Kind;
	State.Level = &Level;
	State.Patterns = Patterns;
	State.FirstPrompt = PromptsSoFar;
	State.Start = std::chrono::steady_clock::now();
	State.MeshesBefore = GetAllMeshes();
	ForEachLevelMeshComponent(Level, [this](const AActor*, const UStaticMeshComponent* Component)
	{
		// A bake that makes a duplicate switches the component to it, so the mesh shown before is
		// kept to name the source and to match prompts and warnings.
		State.ShownBefore[Component] = Component->GetStaticMesh();
	});
	if (UTransBuffer* Buffer = GetTransBuffer())
	{
		// The id of the latest transaction is kept so that RecordRun can tell a new one from one
		// that was already there.
		State.UndoBefore = Buffer->GetUndoContext(false).TransactionId;
		State.UndoCountBefore = Buffer->GetUndoCount();
		State.QueueBefore = Buffer->GetQueueLength();
	}

	FHeadlessCommandRecord CommandRecord;
	CommandRecord.Command = DescribeCommand(Command);
	for (const AActor* Actor : GetSelectedActors())
	{
		CommandRecord.Selection.Add(Actor->GetName());
	}
	// Current() returns the last element, so this record receives what happens until EndCommand;
	// commands therefore cannot be nested.
	Record.Commands.Add(MoveTemp(CommandRecord));
}

void FHeadlessRunRecorder::AddNotification(const FString& Text)
{
	if (State.bActive)
	{
		Current().Notifications.Add(Text);
	}
}

void FHeadlessRunRecorder::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	// The mask strips flag bits from the verbosity. Lower values are more severe, so the test
	// below keeps warnings, errors and fatal lines, and needs a separate check for NoLogging,
	// which is zero.
	const ELogVerbosity::Type Level = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
	if (!State.bActive || Level > ELogVerbosity::Warning || Level == ELogVerbosity::NoLogging)
	{
		return;
	}
	FHeadlessWarningRecord Warning = MakeWarning(V);
	// An error with a known phrase keeps its specific code, because RecordRun looks for that code;
	// just the unrecognised ones become "error".
	if (Level != ELogVerbosity::Warning && Warning.Code == TEXT("warning"))
	{
		Warning.Code = TEXT("error");
	}
	// The category goes in front after the subject has been found. Added earlier, "LogX: SM_Crate:
	// ..." would give the subject "LogX".
	Warning.Text = Category.ToString() + TEXT(": ") + Warning.Text;
	// Lines may arrive from several threads at once, and the lock keeps their appends to the same
	// array apart.
	const std::lock_guard<std::mutex> Guard(LogLock);
	Current().Warnings.Add(MoveTemp(Warning));
}

void FHeadlessRunRecorder::EndCommand(const TArray<FHeadlessPromptRecord>& AllPrompts)
{
	if (!State.bActive)
	{
		return;
	}
	FHeadlessCommandRecord& Command = Current();
	// AllPrompts covers the whole run. With 3 prompts before the command and 5 now, those at 3 and
	// 4 belong to it.
	for (int32 Index = State.FirstPrompt; Index < AllPrompts.Num(); ++Index)
	{
		Command.Prompts.Add(AllPrompts[Index]);
	}

	UTransBuffer* Buffer = GetTransBuffer();
	const bool bUndoOrRedo = State.Kind == EHeadlessCommandKind::Undo || State.Kind == EHeadlessCommandKind::Redo;
	if (State.Kind == EHeadlessCommandKind::Bake)
	{
		Command.Operation = TEXT("Bake Transform");
	}
	else if (State.Kind == EHeadlessCommandKind::Pivot)
	{
		Command.Operation = TEXT("Set Pivot");
	}
	else if (State.Kind == EHeadlessCommandKind::Press && !Command.Notifications.IsEmpty())
	{
		// A chord runs whichever command it is bound to; its summary tells which.
		Command.Operation = Command.Notifications[0].StartsWith(TEXT("Pivot")) ? TEXT("Set Pivot") : TEXT("Bake Transform");
	}
	else if (State.Kind == EHeadlessCommandKind::Press)
	{
		// Operation stays empty here, as it does for menu, select, undo and redo, and so RecordRun
		// is not called for them.
		Command.Outcome = TEXT("the chord ran no command");
	}
	if (bUndoOrRedo && Buffer)
	{
		// An undo raises the undo count and a redo lowers it; an unchanged count means there was
		// nothing to apply.
		const int32 Applied = Buffer->GetUndoCount() - State.UndoCountBefore;
		if (Applied != 0)
		{
			// With 5 transactions, one undo makes the count 1 and the undone one is at 5 - 1 = 4.
			// Redoing it brings the count back to 0, and the same one is at 5 - 0 - 1 = 4.
			const int32 Index = State.Kind == EHeadlessCommandKind::Undo ? Buffer->GetQueueLength() - Buffer->GetUndoCount() : Buffer->GetQueueLength() - Buffer->GetUndoCount() - 1;
			const FTransaction* Transaction = Buffer->GetTransaction(Index);
			Command.Outcome = FString::Printf(TEXT("%s: %s"), State.Kind == EHeadlessCommandKind::Undo ? TEXT("undid") : TEXT("redid"),
				Transaction ? *Transaction->GetTitle().ToString() : TEXT(""));
		}
		else
		{
			Command.Outcome = State.Kind == EHeadlessCommandKind::Undo ? TEXT("nothing to undo") : TEXT("nothing to redo");
		}
	}
	if (!Command.Operation.IsEmpty())
	{
		RecordRun(Command, Command.Operation == TEXT("Bake Transform"));
	}
	// Taken last, so the time includes the recorder's own work for this command as well as the
	// command itself.
	Command.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - State.Start).count();
	State.bActive = false;
}

// Combines three sources: the transaction shows what was baked, while warnings and prompts explain
// what was not. Needs the command's prompts to be in its record already, as EndCommand arranges.
void FHeadlessRunRecorder::RecordRun(FHeadlessCommandRecord& Command, bool bBake)
{
	FHeadlessRunCounters& Counters = Command.Counters;

	// The run's transaction, when it left one: every mesh it baked recorded itself there.
	std::set<const UObject*> InTransaction;
	std::set<const UStaticMesh*> Baked;
	if (UTransBuffer* Buffer = GetTransBuffer())
	{
		const FTransactionContext After = Buffer->GetUndoContext(false);
		// A run that baked nothing may leave an older transaction on top. Without the comparison
		// of ids, the meshes of an earlier command would be credited to this one.
		if (After.TransactionId.IsValid() && After.TransactionId != State.UndoBefore && After.Context.Equals(RunContext, ESearchCase::IgnoreCase))
		{
			// The latest applied transaction lies just below the undone ones: with 3 in the queue
			// and none undone it is at 2.
			if (const FTransaction* Transaction = Buffer->GetTransaction(Buffer->GetQueueLength() - Buffer->GetUndoCount() - 1))
			{
				TArray<UObject*> Objects;
				Transaction->GetTransactionObjects(Objects);
				for (const UObject* Object : Objects)
				{
					InTransaction.insert(Object);
					if (const UStaticMesh* Mesh = Cast<UStaticMesh>(Object))
					{
						Baked.insert(Mesh);
					}
				}
			}
		}
	}

	std::map<FString, FString> FailedMeshes;
	TSet<FString> DuplicatesNotCreated;
	TSet<FString> UnrepresentableComponents;
	for (const FHeadlessWarningRecord& Warning : Command.Warnings)
	{
		if (Warning.Code == TEXT("zero-scale") || Warning.Code == TEXT("no-source-geometry"))
		{
			FailedMeshes[Warning.Subject] = Warning.Text;
			++Counters.NotBaked;
		}
		else if (Warning.Code == TEXT("duplicate-not-created"))
		{
			DuplicatesNotCreated.Add(Warning.Subject);
			++Counters.NotBaked;
		}
		else if (Warning.Code == TEXT("unrepresentable-parent"))
		{
			// Not counted here, unlike the other failures: SkippedUnrepresentable goes up once for
			// each selected component that is skipped for it below. The subject is compared with
			// the component's path name.
			UnrepresentableComponents.Add(Warning.Subject);
		}
	}
	std::map<FString, const FHeadlessPromptRecord*> CancelledPrompts;
	for (FHeadlessPromptRecord& Prompt : Command.Prompts)
	{
		if (IsCancel(Prompt))
		{
			// Holds a pointer into Command.Prompts, so nothing may be added to that array for the
			// rest of this method. NotBaked counts the prompt once, however many components showed
			// the asset.
			CancelledPrompts[Prompt.Asset] = &Prompt;
			++Counters.NotBaked;
		}
	}

	// Gathering's rules, in its order, decide which components a run could take at all.
	std::map<const UStaticMesh*, FHeadlessAssetRecord> Assets;
	for (const AActor* Actor : GetSelectedActors())
	{
		TArray<UStaticMeshComponent*> Components;
		Actor->GetComponents(Components);
		if (Components.IsEmpty())
		{
			Command.Skipped.Add(FHeadlessSkipRecord{Actor->GetName(), FString(), TEXT("no-static-mesh"), TEXT("has no static mesh component")});
			continue;
		}
		for (const UStaticMeshComponent* Component : Components)
		{
			auto Skip = [&](const TCHAR* Code, const FString& Reason)
			{
				Command.Skipped.Add(FHeadlessSkipRecord{Actor->GetName(), Component->GetName(), Code, Reason});
			};
			const auto Found = State.ShownBefore.find(Component);
			// A component missing from the snapshot, such as one outside the level's node actors,
			// falls back to the mesh it shows now.
			const UStaticMesh* Before = Found != State.ShownBefore.end() ? Found->second : Component->GetStaticMesh();
			// A component gets the first reason that fits, so the order of the tests decides both
			// the code and the counter. The test for a missing mesh must stay ahead of the
			// branches that read the name of Before.
			if (Component->IsA(UInstancedStaticMeshComponent::StaticClass()))
			{
				++Counters.SkippedInstanced;
				Skip(TEXT("instanced"), TEXT("instanced static mesh component"));
			}
			else if (Component->CreationMethod != EComponentCreationMethod::Native)
			{
				++Counters.SkippedBlueprint;
				Skip(TEXT("blueprint"), TEXT("component not created natively by its actor (blueprint)"));
			}
			else if (!Before)
			{
				++Counters.SkippedNoMesh;
				Skip(TEXT("no-mesh"), TEXT("component without a mesh"));
			}
			else if (bBake && UnrepresentableComponents.Contains(Component->GetPathName()))
			{
				++Counters.SkippedUnrepresentable;
				Skip(TEXT("unrepresentable-parent"), TEXT("its parent combines non-uniform scale with rotation (the result would be sheared)"));
			}
			else if (const UStaticMesh* Now = Component->GetStaticMesh(); Now && Baked.count(Now) != 0 && InTransaction.count(Component) != 0)
			{
				// Showing a baked mesh is not enough; the component must also be in the
				// transaction. Two selected actors that share one baked mesh give
				// ComponentsUpdated 2 but a single asset record with both names in Actors.
				++Counters.ComponentsUpdated;
				FHeadlessAssetRecord& Asset = Assets[Now];
				Asset.Name = Now->GetName();
				Asset.Path = Now->GetPathName();
				Asset.bNew = State.MeshesBefore.count(Now) == 0;
				if (Asset.bNew)
				{
					Asset.SourceName = Before->GetName();
				}
				Asset.Actors.AddUnique(Actor->GetName());
			}
			else if (const auto Cancelled = CancelledPrompts.find(Before->GetName()); Cancelled != CancelledPrompts.end())
			{
				Skip(TEXT("prompt-cancel"), FString::Printf(TEXT("the prompt for '%s' was answered %s (%s)"), *Before->GetName(), *Cancelled->second->Answer, *Cancelled->second->AnsweredBy));
			}
			else if (DuplicatesNotCreated.Contains(Before->GetName()))
			{
				Skip(TEXT("duplicate-not-created"), FString::Printf(TEXT("no duplicate of '%s' could be created"), *Before->GetName()));
			}
			else
			{
				FString Failure;
				for (const auto& [Mesh, Text] : FailedMeshes)
				{
					// A failure may be reported under the name of the duplicate: for "SM_Crate", a
					// warning about "SM_Crate_Baked2" matches by its prefix. If several match, the
					// last one in the map's order is used.
					if (Mesh == Before->GetName() || Mesh.StartsWith(Before->GetName() + TEXT("_Baked")))
					{
						Failure = Text;
					}
				}
				Skip(Failure.IsEmpty() ? TEXT("not-baked") : TEXT("bake-failed"), Failure.IsEmpty() ? FString(TEXT("left unbaked by the run")) : Failure);
			}
		}
	}

	// Baked assets that no selected component shows: in place with other users only.
	for (const UStaticMesh* Mesh : Baked)
	{
		// Creates the entry if the loop above did not. An existing one gets the same values again
		// and keeps its actors and source.
		FHeadlessAssetRecord& Asset = Assets[Mesh];
		Asset.Name = Mesh->GetName();
		Asset.Path = Mesh->GetPathName();
		Asset.bNew = State.MeshesBefore.count(Mesh) == 0;
	}
	for (auto& [Mesh, Asset] : Assets)
	{
		// Duplicates are part of Baked: one asset changed in place and two new ones give Baked 3
		// and Duplicated 2. This must run before the next loop moves the records out.
		++Counters.Baked;
		Counters.Duplicated += Asset.bNew ? 1 : 0;
		BakedMeshes.insert(Mesh);
	}
	for (auto& [Mesh, Asset] : Assets)
	{
		Command.Assets.Add(MoveTemp(Asset));
	}
	// The map is ordered by address, which differs from run to run; sorting by name gives a steady
	// order.
	Command.Assets.Sort([](const FHeadlessAssetRecord& A, const FHeadlessAssetRecord& B) { return A.Name < B.Name; });

	// Nodes the import kept as they are never reach the selection; the dry run says so.
	for (const FHeadlessSkipRecord& Frozen : Record.Frozen)
	{
		// No patterns means the whole level was meant, so the frozen nodes are all listed;
		// otherwise just those a pattern would have selected.
		if (State.Patterns.IsEmpty() || IsSelectedBy(Frozen.Actor, State.Patterns))
		{
			Command.Skipped.Add(Frozen);
		}
	}
}

void FHeadlessRunRecorder::Finish()
{
	// An empty name closes the open stage without starting another.
	BeginStage(TEXT(""));
	StageName.Reset();
	Record.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - RunStart).count();
}

void FHeadlessRunRecorder::NoteChangedNodes(const FGltfLevel& Level)
{
	ForEachLevelMeshComponent(Level, [this](const AActor* Actor, const UStaticMeshComponent* Component)
	{
		// Compares what is shown at this moment with the meshes baked by the commands so far. A
		// component without a mesh never matches, as the set holds no null, and an actor with
		// several matching components is listed once.
		if (BakedMeshes.count(Component->GetStaticMesh()) != 0)
		{
			Record.ChangedNodes.AddUnique(Actor->GetName());
		}
	});
}
