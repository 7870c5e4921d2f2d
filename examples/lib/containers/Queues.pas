unit Queues;

{ A ring buffer of pointers. }

interface

type
  TPointerQueue = class
  private
    FItems: array of Pointer;
    FHead, FCount: Integer;
    procedure Grow;
  public
    procedure Enqueue(Item: Pointer);
    function Dequeue: Pointer;
    property Count: Integer read FCount;
  end;

implementation

procedure TPointerQueue.Grow;
var
  Old: array of Pointer;
  I: Integer;
begin
  Old := Copy(FItems);
  SetLength(FItems, 2 * Length(Old) + 4);
  for I := 0 to FCount - 1 do
    FItems[I] := Old[(FHead + I) mod Length(Old)];
  FHead := 0;
end;

procedure TPointerQueue.Enqueue(Item: Pointer);
begin
  if FCount = Length(FItems) then
    Grow;
  FItems[(FHead + FCount) mod Length(FItems)] := Item;
  Inc(FCount);
end;

function TPointerQueue.Dequeue: Pointer;
begin
  Result := FItems[FHead];
  FHead := (FHead + 1) mod Length(FItems);
  Dec(FCount);
end;

end.
